#include "game/combat/character_die_system.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/tweens.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/data/ecs_extension.h"
#include "game/views/character_root_motion.h"
#include "game/views/character_view.h"
#include "game/views/fight_feedback.h"

namespace client {
namespace {

using DieType = CharacterView::DieType;

constexpr float kRemovalDelay = 1.5f;  // seconds a dead body stays in sight
constexpr float kSinkDepth = 2;        // metres a DownTween body sinks
constexpr float kSinkTime = 1;         // seconds it takes

// While the returned entity lives, the body blows up the explodable props it touches.
ecs::Entity StartExplosionTrigger(ecs::World& world, const CharacterView& view) {
    ecs::Entity trigger = world.NewEntity();
    trigger.Get<TriggerExplode>().transform = view.transform();
    return trigger;
}

// Plays the presentation; returns the removal delay in seconds (unused for PhysFall, whose end
// orders the removal).
float Present(ecs::World& world, ecs::Entity entity, Character& ch) {
    CharacterView& view = *ch.view;
    switch (view.dieType) {
        case DieType::Fx:
            if (!view.dieParticles) return kRemovalDelay;  // nothing shown: the body stays a while
            view.dieParticles->Detach();                   // keeps playing where the body was
            view.dieParticles->Play();
            return 0;
        case DieType::Animation:
            if (ch.animator) ch.animator->SetTrigger("die");
            if (view.rootMotion) view.rootMotion->isActive = true;  // the death animation moves the body
            ch.triggerExplodeEntity = StartExplosionTrigger(world, view);
            return kRemovalDelay;
        case DieType::DownTween:
            if (ch.animator) ch.animator->SetEnabled(false);
            if (ch.transform)
                engine::Tweens::Global().Move(
                    *ch.transform, ch.transform->position() - glm::vec3(0, kSinkDepth, 0), kSinkTime);
            return kRemovalDelay;
        case DieType::PhysFall: {
            ecs::Entity fall = world.NewEntity();
            CharacterPhysFall& f = fall.Get<CharacterPhysFall>();
            f.characterView = &view;
            f.characterEntity = entity;
            ch.triggerExplodeEntity = StartExplosionTrigger(world, view);
            return 0;
        }
        case DieType::None:
            break;
    }
    return kRemovalDelay;
}

// A slot outside the renderer's array leaves the look as it is.
void SwapDieMaterial(const CharacterView& view) {
    if (!view.dieMaterial || !view.meshRenderer) return;
    std::vector<const engine::Material*> materials = view.meshRenderer->sharedMaterials();
    if (view.dieMaterialId < 0 || view.dieMaterialId >= static_cast<int>(materials.size())) return;
    materials[static_cast<std::size_t>(view.dieMaterialId)] = view.dieMaterial;
    view.meshRenderer->SetSharedMaterials(std::move(materials));
}

}  // namespace

void CharacterDieSystem::Run() {
    for (int i : _filter) {
        Character& ch = _filter.Get1(i);
        const bool ignoreEvent = _filter.Get2(i).ignoreEventForPlayerSuperBlow;
        const ecs::Entity entity = _filter.GetEntity(i);
        // A kill order for a body that is already dead (the attack fly's, say) changes nothing: a
        // second death would count the enemy twice and leave a second trigger nobody ends.
        if (entity.Has<DieFlag>()) {
            EcsExtension::Del2(_filter, i);
            continue;
        }

        if (ch.navAgent) ch.navAgent->SetEnabled(false);
        const bool fall = ch.view && ch.view->dieType == DieType::PhysFall;
        const float removalDelay = ch.view ? Present(*_world, entity, ch) : kRemovalDelay;
        if (ch.view) SwapDieMaterial(*ch.view);
        ShowDeath(ch, ignoreEvent);

        if (!ignoreEvent && entity.Has<Enemy>()) _world->NewEntity().Get<EnemyDieEvent>();
        if (!fall) {
            ecs::Entity removal = _world->NewEntity();
            removal.Get<CharacterDestroyCmd>().characterEntity = entity;
            if (removalDelay > 0) EcsEntityExtension::AddTimerCmd(removal, removalDelay);
        }
        if (entity.Has<Bot_PlayerClone>()) _world->NewEntity().Get<Bot_PCloneDieEvent>();
        entity.Get<DieFlag>();
        EcsExtension::Del2(_filter, i);
    }
}

}  // namespace client
