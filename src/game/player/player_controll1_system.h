#pragma once
// The hero's state machine, driven by the joystick: standing, running, shooting at what he sees,
// the super blow and the attack fly. He never moves by code: "run" plays the running animation,
// whose root motion carries him; this system only turns him and issues the commands other
// systems carry out.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace client {

class PlayerControll1System : public ecs::System {
  public:
    // On the squared length of the joystick direction (a length of about 0.265).
    static constexpr float kMoveThreshold = 0.07f;
    static constexpr float kSuperBlowDuration = 3.0f;  // seconds of state time

    void Run() override;

  private:
    using State = Player::State;

    State Decide(ecs::Entity hero, Player& p, EyeArea& eye, State next, float dirLength2, bool lock);
    void Leave(ecs::Entity hero, Player& p, State state);
    void Enter(ecs::Entity hero, Player& p, EyeArea& eye, Character& ch, State state);

    ecs::Filter<ecs::Inc<Player, EyeArea, Character, PlayerControllB>> _playerFilter{this};
    ecs::Filter<ecs::Inc<PlayerNeedAttackFlyCmd>> _needAttackFlyFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<WorldStats> _stats{this};
    ecs::Inject<GameService> _gameService{this};
};

}  // namespace client
