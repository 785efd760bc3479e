#pragma once
// Writes "Level {n}" with the level counter once, when the level scene starts: the tutorial reads
// Level 0. A "win.next" later in the same scene does not change it before the next scene loads.
#include "ecs/ecs.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"

namespace client {

class UI_LevelLabelSystem : public ecs::System {
  public:
    void Init() override;

  private:
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<LevelState> _levelState{this};
};

}  // namespace client
