#include "game/combat/character_ignore_damage_system.h"

#include "engine/core/time.h"

namespace client {

void CharacterIgnoreDamageSystem::Run() {
    updateTime += engine::Time::deltaTime();
    if (updateTime < periodUpdate) return;
    updateTime -= periodUpdate;  // at most one tick per frame, however long the frame
    for (int i : _characterFilter) {
        Character& ch = _characterFilter.Get1(i);
        if (!ch.ignoreDamage) continue;
        ch.ignoreDamageTime -= periodUpdate;
        if (ch.ignoreDamageTime <= 0) ch.ignoreDamage = false;
    }
}

}  // namespace client
