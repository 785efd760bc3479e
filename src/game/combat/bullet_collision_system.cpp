#include "game/combat/bullet_collision_system.h"

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/views/character_view.h"

namespace client {
namespace {

constexpr float kArrivalDistance = 0.1f;  // a homing bullet this near its point has arrived
constexpr float kMaxLifetime = 10;        // first exceeded at the 100th check

// A character that is gone takes nothing; a dead one gets the command and never applies it.
void QueueDamage(ecs::Entity character, int damage) {
    if (character.IsAlive()) character.Get<DamageCmd>().amount += damage;
}

void Remove(const Bullet& bullet, ecs::Entity entity) {
    engine::GameObject* object = bullet.view->gameObject();
    object->scene()->Destroy(object);
    entity.Destroy();
}

// The first collider on the path covered since the last check, searched from where the bullet is
// now. Returns whether the bullet is spent: a collider that is no character stops it unharmed.
bool StraightHit(Bullet& bullet, glm::vec3 p) {
    engine::RaycastHit hit;
    const bool met = engine::Physics::Linecast(p, bullet.lastPointCollision, hit, bullet.layerMask,
                                               engine::QueryTriggers::Collide);
    if (met)
        if (const auto* view = hit.collider->gameObject()->GetComponent<CharacterView>())
            QueueDamage(view->ecsEntity, bullet.damage);
    bullet.lastPointCollision = p;
    return met;
}

}  // namespace

void BulletCollisionSystem::Run() {
    updatePeriod += engine::Time::deltaTime();
    if (updatePeriod < peroid) return;
    updatePeriod -= peroid;  // at most one check per frame
    for (int i : _filter) {
        Bullet& bullet = _filter.Get1(i);
        const ecs::Entity entity = _filter.GetEntity(i);
        const glm::vec3 p = bullet.view->position();
        bool spent = false;
        if (bullet.isAutoNavigate) {
            if (glm::distance(p, bullet.destinationPoint->position()) < kArrivalDistance) {
                QueueDamage(bullet.destinationEntity, bullet.damage);
                Remove(bullet, entity);
                continue;
            }
        } else {
            spent = StraightHit(bullet, p);
        }
        bullet.lifetime += peroid;
        if (spent || bullet.lifetime > kMaxLifetime) Remove(bullet, entity);
    }
}

}  // namespace client
