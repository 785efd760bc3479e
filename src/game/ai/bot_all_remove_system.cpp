#include "game/ai/bot_all_remove_system.h"

#include "engine/fx/particle_system.h"
#include "game/data/ecs_extension.h"
#include "game/views/character_view.h"

namespace client {

void BotAllRemoveSystem::Run() {
    if (_botsCloneRemoveFilter.IsEmpty()) return;
    for (int i : _botsCloneRemoveFilter) EcsExtension::Del1(_botsCloneRemoveFilter, i);

    // The walk keeps the members it started with while DieFlag takes each out of the filter, so every
    // clone alive now is removed exactly once.
    for (int i : _botCloneFilter) {
        const ecs::Entity clone = _botCloneFilter.GetEntity(i);
        _world->NewEntity().Get<CharacterDestroyCmd>().characterEntity = clone;
        // Left in the world where it is, so that it outlives the clone's object being switched off.
        const CharacterView* view = clone.Has<Character>() ? clone.Get<Character>().view : nullptr;
        if (view && view->spawnParticles) {
            view->spawnParticles->Detach();
            view->spawnParticles->Play();
        }
        clone.Get<DieFlag>();
    }
}

}  // namespace client
