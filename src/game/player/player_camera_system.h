#pragma once
// Raises the follow camera as the army grows and lowers it as it shrinks, so a big crowd stays in
// view: from 6 m with no clones to 12 m at the cap, at most 1 m per second.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace client {

class PlayerCameraSystem : public ecs::System {
  public:
    static constexpr float kHeightNoClones = 6.0f;
    static constexpr float kHeightAtCap = 12.0f;
    static constexpr float kHeightSpeed = 1.0f;  // metres per second of frame time

    void Init() override;
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<Bot_PCloneNewEvent>> _botCloneNewFilter{this};
    ecs::Filter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>> _botCloneFilter{this};
    ecs::Filter<ecs::Inc<Bot_PCloneDieEvent>> _botCloneDieFilter{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<PlayerCameraService> _playerCameraService{this};
    ecs::WorldRef _world{this};
};

}  // namespace client
