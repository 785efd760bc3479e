/*
 * Counts each order's delay down, spawns the effect unturned at the stored position and destroys
 * the order's entity.
 */
#include "game/combat/character_attack_fly_fx_spawn_sytem.h"

#include "engine/core/time.h"
#include "game/combat/effect_spawn.h"

namespace client {

void CharacterAttackFlyFxSpawnSytem::Run() {
    const float dt = engine::Time::deltaTime();
    for (int i : _fitler) {
        CharacterAttackFlyFxSpawn& fx = _fitler.Get1(i);
        fx.time -= dt;
        if (fx.time > 0) continue;
        if (const engine::Template* effect = _sceneData->characterAttackFlyFxPrefab)
            SpawnEffect(*_sceneData->scene(), *effect, fx.position, glm::quat(1, 0, 0, 0));
        // Reached without a template too, so an order that shows nothing still ends.
        _fitler.GetEntity(i).Destroy();
    }
}

}  // namespace client
