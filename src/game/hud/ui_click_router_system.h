#pragma once
// Routes the HUD's button clicks of the previous frame into the game: "fail.try_again" replays the
// level, "win.next" goes to the next one (two clicks in one frame go two levels on), "super_blow"
// asks the hero for his area attack. Names are compared exactly; other widgets are ignored. The
// click events are removed at the end of the pass, not here.
#include "ecs/ecs.h"
#include "engine/ui/ui_events.h"
#include "game/data/components.h"
#include "game/data/services.h"

namespace client {

class UI_ClickRouterSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<engine::UiClickEvent>> _clickFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<WorldStats> _stats{this};
};

}  // namespace client
