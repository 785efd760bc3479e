/*
 * Spawns a clone at each order's position, then destroys the order's entity so it cannot repeat.
 */
#include "game/army/bot_clone_spawn_system.h"

#include "game/army/player_clone_spawn.h"

namespace client {

void BotClone_Spawn_System::Run() {
    for (int i : _filter) {
        SpawnPlayerClone(*_world, *_sceneData, _filter.Get1(i).position);
        _filter.GetEntity(i).Destroy();
    }
}

}  // namespace client
