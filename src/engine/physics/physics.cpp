/*
 * Runs game-code queries in three steps: bring freshly added colliders up to date, ask the current
 * module's world, and turn the result back into Collider pointers, by id for overlaps and by user
 * pointer for the line.
 */
#include "engine/physics/physics.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"

namespace engine {

int Physics::OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                           QueryTriggers triggers) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m || results.empty()) return 0;
    m->SyncFresh();
    static thread_local std::vector<ColliderId> ids;
    // The buffer only grows and may be longer than results, so the span handed on is cut to
    // results.size(); that bounds n and the writes below.
    if (ids.size() < results.size()) ids.resize(results.size());
    int n = m->world().OverlapSphere(center, radius, mask, triggers, std::span(ids.data(), results.size()));
    for (int i = 0; i < n; ++i) results[static_cast<std::size_t>(i)] = PhysicsModule::FromId(ids[i]);
    return n;
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, LayerMask mask,
                       QueryTriggers triggers) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return false;
    m->SyncFresh();
    auto h = m->world().LineCast(start, end, mask, triggers);
    if (!h) return false;
    hit.collider = static_cast<Collider*>(h->user);
    hit.point = h->point;
    hit.normal = h->normal;
    hit.distance = h->distance;
    return true;
}

}  // namespace engine
