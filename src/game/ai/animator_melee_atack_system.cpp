#include "game/ai/animator_melee_atack_system.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/data/ecs_extension.h"
#include "game/data/sounds.h"
#include "game/views/character_view.h"

namespace client {

void AnimatorMeleeAtackSystem::Init() {
    if (const engine::Template* fx = _sceneData ? _sceneData->characterHitParticlesPrefab : nullptr)
        _sceneData->scene()->Prewarm(*fx, kHitEffectsAhead);
}

void AnimatorMeleeAtackSystem::Run() {
    for (int i : _filter) {
        const EyeArea& eye = _filter.Get1(i);
        if (eye.isAliveCurrentTarget) Hit(_filter.GetEntity(i), eye, _filter.Get3(i));
        EcsExtension::Del2(_filter, i);
    }
}

void AnimatorMeleeAtackSystem::Hit(ecs::Entity attacker, const EyeArea& eye, const BotMeleeAttack& attack) {
    const ecs::Entity target = eye.currentTarget.entity;
    if (!target.IsAlive()) {
        engine::Log::Error("AnimatorMeleeAtack| destroyed entity");
        return;
    }
    const Character& ch = attacker.Get<Character>();
    // The effect is optional scene data; without a hit point on the model it shows at the attacker.
    if (const engine::Template* fx = _sceneData ? _sceneData->characterHitParticlesPrefab : nullptr) {
        const engine::Transform* at = ch.view->pointThrowItem ? ch.view->pointThrowItem : ch.transform;
        // One per blow of a whole crowd: pooled, it gives itself back when its burst has played.
        _sceneData->scene()->Spawn(*fx, at->position(), glm::quat(1, 0, 0, 0));
    }
    target.Get<DamageCmd>().amount += attack.damage;
    PlaySound(Sound::MeleeHit);  // a crowd's blows in one frame are merged by the mixer
}

}  // namespace client
