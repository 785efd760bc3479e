/*
 * Reads the counter once in Init and skips scenes that have no label.
 */
#include "game/hud/ui_level_label_system.h"

#include <string>

#include "engine/ui/text.h"

namespace client {

void UI_LevelLabelSystem::Init() {
    if (engine::Text* label = _sceneData->levelLabel)
        label->text = "Level " + std::to_string(_levelState->currentLevel);
}

}  // namespace client
