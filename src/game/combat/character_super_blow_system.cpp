/*
 * Turns each pending blow event into damage queued on the characters in reach, then plays the
 * effects and removes the event, so a blow lands once. Health is untouched here;
 * CharacterDamageSystem lowers it. Init must run before Run, which dereferences the buffer
 * unchecked.
 */
#include "game/combat/character_super_blow_system.h"

#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "game/views/character_view.h"
#include "game/views/fight_feedback.h"

namespace client {

void CharacterSuperBlowSystem::Init() {
    // Made once: a blow allocates nothing.
    _cachedColliders = std::make_unique<std::array<engine::Collider*, kMaxHits>>();
}

void CharacterSuperBlowSystem::Run() {
    for (int i : _filter) {
        const bool byHero = _filter.GetEntity(i).Has<Player>();
        const Character& striker = _filter.Get1(i);
        const CharacterView& view = *striker.view;
        // Only the first n entries belong to this blow; later ones may be left from an earlier
        // blow.
        const int n = engine::Physics::OverlapSphere(striker.transform->position(), view.superBlowRadius,
                                                     *_cachedColliders, view.bulletLayeMask);
        for (int k = 0; k < n; ++k) {
            const auto* hit =
                (*_cachedColliders)[static_cast<std::size_t>(k)]->gameObject()->GetComponent<CharacterView>();
            // A prop, or a view whose character is not (or no longer) in this world.
            if (!hit || !hit->ecsEntity.IsAlive()) continue;
            auto& damage = hit->ecsEntity.Get<DamageCmd>();
            // Assigned, not merged: the last blow to write decides the flag for the whole queued
            // sum.
            damage.ignoreEventForPlayerSuperBlow = byHero;
            // Adds to damage already waiting: 10 queued plus two colliders at 30 makes 70.
            damage.amount += view.superBlowDamage;
        }
        if (view.superBlowParticles) view.superBlowParticles->Play();
        ShowSuperBlow(striker);
        EcsExtension::Del2(_filter, i);
    }
}

}  // namespace client
