#include "game/combat/player_super_blow_fill_system.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "game/views/hud_views.h"
#include "game/views/player_view.h"

namespace client {

void PlayerSuperBlowFillSystem::Run() {
    for ([[maybe_unused]] int i : _enemyDieFilter) {
        WorldStats& stats = *_stats;
        // The scene checks at load make sure the hero asks for at least one point.
        const int full = _sceneData->playerView->pointsForSuperBlow;
        stats.superBlowPoints = std::min(stats.superBlowPoints + 1, full);
        const bool charged = stats.superBlowPoints == full;
        Show(static_cast<float>(stats.superBlowPoints) / static_cast<float>(full), charged);
        if (charged) stats.existsSuperBlow = true;
    }
    // After the deaths, so that a death counted in the same frame as the blow is wiped with it. That
    // death may have filled the charge again a moment ago; the blow it offered goes with the points,
    // or the hero would get a second blow for an empty bar.
    for (int i : _clearPointsFilter) {
        _stats->superBlowPoints = 0;
        _stats->existsSuperBlow = false;
        Show(0, false);
        EcsExtension::Del1(_clearPointsFilter, i);
    }
}

void PlayerSuperBlowFillSystem::Show(float fill, bool unlocked) const {
    UI_SuperBlowBtnView* button = _canvas->superBlowBtn;
    if (!button) return;
    if (button->barImage) button->barImage->fillAmount = fill;
    button->SetInteractable(unlocked);
}

}  // namespace client
