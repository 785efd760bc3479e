#include "game/combat/character_destroy_system.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace client {

void CharacterDestroySystem::Run() {
    for (int i : _filter) {
        const ecs::Entity character = _filter.Get1(i).characterEntity;
        // An order for a character that is gone, or is none, is simply dropped.
        if (character.IsAlive() && character.Has<Character>()) {
            const Character& ch = character.Get<Character>();
            if (ch.triggerExplodeEntity.IsAlive()) ch.triggerExplodeEntity.Destroy();
            if (ch.transform) ch.transform->gameObject()->SetActive(false);
        }
        _filter.GetEntity(i).Destroy();
    }
}

}  // namespace client
