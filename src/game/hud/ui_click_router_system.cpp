/*
 * Translates widget names into requests. Level buttons create one command entity per click, while
 * the blow sets a shared flag, so repeated presses merge.
 */
#include "game/hud/ui_click_router_system.h"

namespace client {

void UI_ClickRouterSystem::Run() {
    for (int i : _clickFilter) {
        const std::string& name = _clickFilter.Get1(i).widgetName;
        if (name == "fail.try_again") {
            _world->NewEntity().Get<LevelLoadCurrentCmd>();
        } else if (name == "win.next") {
            _world->NewEntity().Get<LevelNextCmd>();
        } else if (name == "super_blow") {
            _stats->superBlowCmd = true;
        }
    }
}

}  // namespace client
