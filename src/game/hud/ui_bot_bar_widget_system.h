#pragma once
// The clone counter's label: "{living}/{cap}", rewritten only in the frames the number of living
// clones changes. The widget starts at -1, so the first frame always writes it.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class UI_BotBarWidgetSystem : public ecs::System {
  public:
    void Init() override;
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<BotBarWidget>> _fitler{this};
    ecs::Filter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>> _botPlayerCloneFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<CanvasView> _canvas{this};
    ecs::Inject<SceneData> _sceneData{this};
};

}  // namespace client
