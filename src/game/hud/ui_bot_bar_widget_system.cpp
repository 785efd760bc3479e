/*
 * Init creates one widget entity that remembers the last count handled, and Run compares it with
 * the living clones before building any text.
 */
#include "game/hud/ui_bot_bar_widget_system.h"

#include <string>

#include "engine/ui/text.h"
#include "game/views/hud_views.h"
#include "game/views/player_view.h"

namespace client {

void UI_BotBarWidgetSystem::Init() {
    _world->NewEntity().Get<BotBarWidget>().view = _canvas->botClonePopup;
}

void UI_BotBarWidgetSystem::Run() {
    const int living = _botPlayerCloneFilter.GetEntitiesCount();
    for (int i : _fitler) {
        BotBarWidget& widget = _fitler.Get1(i);
        if (widget.cachedCount == living) continue;
        widget.cachedCount = living;
        if (!widget.view || !widget.view->worldBotsCountLabel) continue;
        // The cap is read only here, so a change of the cap alone doesn't refresh the label.
        widget.view->worldBotsCountLabel->text =
            std::to_string(living) + "/" + std::to_string(_sceneData->playerView->botsCloneMaxCount);
    }
}

}  // namespace client
