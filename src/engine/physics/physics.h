#pragma once
// Physics queries for game code, against the current PhysicsModule's world.
//
//   std::array<engine::Collider*, 32> hits;
//   int n = engine::Physics::OverlapSphere(p, 1.2f, hits, mask, engine::QueryTriggers::Collide);
//   engine::RaycastHit hit;
//   if (engine::Physics::Linecast(from, to, hit, mask, engine::QueryTriggers::Collide)) ...
#include <span>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
  public:
    // Colliders touching the sphere, written into `results`; returns how many (never more than
    // its size). Nothing without a physics module.
    static int OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                             LayerMask mask = LayerMask::Everything(),
                             QueryTriggers triggers = QueryTriggers::Default);
    // The first collider the segment from `start` to `end` enters.
    static bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit,
                         LayerMask mask = LayerMask::Everything(),
                         QueryTriggers triggers = QueryTriggers::Default);
};

}  // namespace engine
