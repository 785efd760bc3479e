/*
 * Steps each bullet by speed times frame time and writes the new position without testing for
 * hits.
 */
#include "game/combat/bullet_move_system.h"

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace client {
namespace {

// `current` moved towards `target` by at most `maxDistance`; never past it.
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 to = target - current;
    const float distance = glm::length(to);
    // At speed 13 a 0.02 s frame gives a step of 0.26; with 0.2 left, the target itself is
    // returned. The zero test keeps the division below from 0 / 0 should the step be negative.
    if (distance <= maxDistance || distance == 0) return target;
    return current + to / distance * maxDistance;
}

}  // namespace

void BulletMoveSystem::Run() {
    const float dt = engine::Time::smoothDeltaTime();
    for (int i : _filter) {
        const Bullet& bullet = _filter.Get1(i);
        const float step = dt * bullet.speed;
        glm::vec3 p = bullet.view->position();
        if (bullet.isAutoNavigate)
            p = MoveTowards(p, bullet.destinationPoint->position(), step);
        else
            p += bullet.view->forward() * step;
        bullet.view->SetPosition(p);
    }
}

}  // namespace client
