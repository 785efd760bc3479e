#pragma once
// The brain of every clone: follow the hero, or fight in melee while it sees targets and the
// player is not steering. It only decides; walking and fighting are commands to the destination
// and melee systems, which run earlier in the schedule and take them up in the next frame.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace client {

class BotPlayerCloneAiSystem : public ecs::System {
  public:
    void Run() override;

  private:
    using AiState = Bot_PlayerClone::AiState;

    void Follow(ecs::Entity clone, Bot_PlayerClone& bot);
    void StopMelee(ecs::Entity clone);

    ecs::Filter<ecs::Inc<Bot_PlayerClone, Character, EyeArea>> _filter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<GameService> _gameService{this};
};

}  // namespace client
