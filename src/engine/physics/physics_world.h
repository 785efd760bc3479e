#pragma once
// The physics server. Colliders (sphere, capsule, box) follow their objects every step unless
// they carry a body, in which case the simulation moves them. Triggers never produce contacts:
// their enter and leave events come from pairs our own trees make on layers the matrix lets meet,
// decided by an exact shape test, which is what keeps hundreds of eye volumes cheap. The
// simulation sees only the bodies and the solids near a body, so a crowd of walking characters
// costs it nothing.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_types.h"

namespace engine {

// The step length and the per-frame cap are the frame loop's (Time::fixedDeltaTime).
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    CollisionMatrix matrix;
};

// Counts for benchmarks and tests.
struct PhysicsStats {
    std::size_t colliders = 0;
    std::size_t triggerPairs = 0;  // trigger and solid whose fat bounds touch, on layers that meet
    std::size_t touchingPairs = 0;
    std::uint64_t triggerPairsMade = 0;  // since the world began
    std::size_t simulated = 0;           // colliders the simulation holds: bodies and the solids near them
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;
    void SetMatrix(const CollisionMatrix& matrix);

    // A collider with `body` is dynamic; without, it follows the poses it is given.
    ColliderId AddCollider(const ColliderDesc& desc, const BodyDesc* body = nullptr);
    // The collider's trigger contacts end now: a leave event for each pair it was in is queued
    // for the next delivery, once, in the order Step gives its events. Costs what the collider had.
    void RemoveCollider(ColliderId id);
    bool Contains(ColliderId id) const;
    std::size_t ColliderCount() const;

    void* User(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    bool IsDynamic(ColliderId id) const;
    int Layer(ColliderId id) const;
    // Queries see the new layer at once; contacts and trigger pairs from the next step on.
    void SetLayer(ColliderId id, int layer);
    void SetShape(ColliderId id, const ShapeDesc& shape);

    // Object pose of the collider (for a body, where the simulation put it).
    glm::vec3 Position(ColliderId id) const;
    glm::quat Rotation(ColliderId id) const;
    // Moves a following collider; teleports a body.
    void SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);

    // Bodies; calls on other colliders do nothing.
    void SetBody(ColliderId id, const BodyDesc& body);
    glm::vec3 Velocity(ColliderId id) const;
    void SetVelocity(ColliderId id, const glm::vec3& velocity);
    // World axes. A force acts over the next step; an impulse changes the velocity at once.
    void AddForce(ColliderId id, const glm::vec3& force);
    void AddImpulse(ColliderId id, const glm::vec3& impulse);

    // One fixed step of `dt` seconds; trigger events of the step are appended to Events(), ordered
    // by the trigger's handle index, then the other's, never by how the trees happen to be built.
    void Step(float dt);
    const std::vector<TriggerEvent>& Events() const;
    void ClearEvents();
    PhysicsStats Stats() const;

    // Colliders touching the sphere, at most out.size() of them; returns how many were written.
    // Solids and bodies come first, then triggers, each in the order of their handles' indices.
    int OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers,
                      std::span<ColliderId> out) const;
    // The first collider the segment enters going from `from` to `to`; of two at the same
    // distance, the one OverlapSphere would list first.
    std::optional<LineHit> LineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                    QueryTriggers triggers) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
