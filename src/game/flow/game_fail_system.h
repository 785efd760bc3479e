#pragma once
// Ends a level when the hero is dead and the win test did not end it first: the game slows to
// half speed (through TimeService), the death camera takes over, the level closes (GameState goes)
// with the fail sting and, after Config::delayShowFailScreen seconds of the slowed game time, the
// fail screen with its "fail.try_again" button shows. The marker stays, so the screen is shown again
// every frame.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/config.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace client {

class GameFailSystem : public ecs::System {
  public:
    static constexpr float kFailTimeScale = 0.5f;
    static constexpr int kDieCameraPriority = 11;  // above the follow camera of the scenes

    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Player>, ecs::Exc<DieFlag>> _playerFilter{this};
    ecs::Filter<ecs::Inc<GameFailTimerFlag>, ecs::Exc<TimerCmd>> _timerFilter{this};
    ecs::Filter<ecs::Inc<GameState>> _gameStateFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<TimeService> _time{this};
    ecs::Inject<Config> _config{this};
};

}  // namespace client
