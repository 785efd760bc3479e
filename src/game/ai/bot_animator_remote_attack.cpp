/*
 * Consumes shot events and creates one bullet command entity for each, filled from the shooter's
 * view and the target's head position.
 */
#include "game/ai/bot_animator_remote_attack.h"

#include "engine/scene/transform.h"
#include "game/views/character_view.h"

namespace client {
namespace {

// A point a template does not set falls back to the character's own transform.
engine::Transform* PointOr(engine::Transform* point, const Character& ch) {
    return point ? point : ch.transform;
}

}  // namespace

void BotAnimatorRemoteAttack::Run() {
    for (int i : _filter) {
        const ecs::Entity t = _filter.Get2(i).entity;
        if (t.Has<Character>()) Shoot(_filter.Get1(i), t);
        // The event goes even when the target has no Character; left in place, it would match the
        // filter again on the next run.
        _filter.GetEntity(i).Del<BotAnimatorRemoteAttackEvent>();
    }
}

void BotAnimatorRemoteAttack::Shoot(const Character& shooter, ecs::Entity target) {
    const CharacterView& view = *shooter.view;
    const Character& aim = target.Get<Character>();
    engine::Transform* head = PointOr(aim.view->pointHead, aim);
    auto& cmd = _world->NewEntity().Get<BulletNewCmd>();
    cmd.damage = view.defaultDamage;
    cmd.startPosition = PointOr(view.pointThrowItem, shooter)->position();
    cmd.viewPrefab = view.bulletPrefab;
    cmd.layerMask = view.bulletLayeMask;
    cmd.rotation = engine::LookRotation(head->position() - cmd.startPosition);
    // The rotation is fixed at the moment of the shot; only an auto-navigating bullet also gets
    // the head's transform, others get null.
    cmd.destinationPoint = view.isBulletAutoNavigate ? head : nullptr;
    cmd.destinationEntity = target;
}

}  // namespace client
