#include "game/hud/ui_progress_bar_system.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/views/hud_views.h"

namespace client {

// A level without enemies is complete; the share is never a division by zero.
float UI_ProgressBarSystem::Progress(int living, int startCount) {
    if (startCount <= 0) return 1;
    return 1 - static_cast<float>(living) / static_cast<float>(startCount);
}

// In whole numbers, so that 7 of 10 down reads 70% and not the 69% of 100 x (1 - 0.3f).
int UI_ProgressBarSystem::Percent(int living, int startCount) {
    if (startCount <= 0) return 100;
    return static_cast<int>((static_cast<long long>(startCount) - living) * 100 / startCount);
}

void UI_ProgressBarSystem::Run() {
    if (_gameStateFilter.IsEmpty()) return;
    const int start = _gameStateFilter.Get1(0).startCountEnemies;
    const int living = _enemiesFilter.GetEntitiesCount();
    UI_ProgressBarView& view = *sceneData->progressBarView;
    if (view.barImage) view.barImage->fillAmount = Progress(living, start);
    if (view.percentLabel) view.percentLabel->text = std::to_string(Percent(living, start)) + "%";
}

}  // namespace client
