#pragma once
// The level progress bar: the share of the level's enemies already defeated, as the bar's fill and
// a whole percentage truncated toward zero ("33%" with one of three down). It runs while the level
// is played (GameState present) and before the win test, so the frame of the last death shows 100%;
// after that the bar stays as it was. A level that starts without enemies shows 100%.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class UI_ProgressBarSystem : public ecs::System {
  public:
    void Run() override;

    // The defeated share, 0 to 1, and the same as a whole percentage truncated toward zero.
    static float Progress(int living, int startCount);
    static int Percent(int living, int startCount);

  private:
    ecs::Filter<ecs::Inc<GameState>> _gameStateFilter{this};
    ecs::Filter<ecs::Inc<Enemy>, ecs::Exc<DieFlag>> _enemiesFilter{this};
    ecs::Inject<SceneData> sceneData{this};
};

}  // namespace client
