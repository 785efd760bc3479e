#pragma once
// The hero gathers his army while the player holds the joystick: one clone every periodSpawnBot
// seconds up to botsCloneMaxCount living clones, "clap" shortly before each, and the clone
// counter's bar filling over each period. Letting go, or reaching the cap, cancels the period.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class PlayerSpawnBot2System : public ecs::System {
  public:
    static constexpr float kClapLead = 0.35f;  // seconds before the clone is due

    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Player, PlayerSpawnBot2>> _filter{this};
    ecs::Filter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>> _botCloneLiveFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<CanvasView> _canvas{this};
};

}  // namespace client
