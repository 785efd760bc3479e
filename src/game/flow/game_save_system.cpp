/*
 * Saves once per pending GameSaveCmd, then removes it so the save isn't repeated.
 */
#include "game/flow/game_save_system.h"

#include "game/data/ecs_extension.h"

namespace client {

void GameSaveSystem::Run() {
    for (int i : _filter) {
        _saves->Save();
        EcsExtension::Del1(_filter, i);
    }
}

}  // namespace client
