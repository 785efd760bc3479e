/*
 * Passes a component's plain fields and calls on to the physics world. No body handle is kept
 * here: each call finds the object's first enabled non-trigger collider again and takes the handle
 * from it, so a change of collider is picked up by the next call. Without a current module or a
 * dynamic handle, writes do nothing and reads fall back to a default.
 */
#include "engine/physics/rigidbody.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/scene/game_object.h"

namespace engine {

BodyDesc Rigidbody::Desc() const {
    BodyDesc d;
    d.mass = mass;
    d.linearDamping = drag;
    d.angularDamping = angularDrag;
    d.useGravity = useGravity;
    // Each flag is its own bit, so axes combine freely: X and Z frozen is 2 | 8 = 10, which gives
    // {true, false, true}.
    d.freezePosition = {(constraints & FreezePositionX) != 0, (constraints & FreezePositionY) != 0,
                        (constraints & FreezePositionZ) != 0};
    d.freezeRotation = {(constraints & FreezeRotationX) != 0, (constraints & FreezeRotationY) != 0,
                        (constraints & FreezeRotationZ) != 0};
    return d;
}

Collider* Rigidbody::collider() const {
    if (!gameObject()) return nullptr;
    std::vector<Collider*> all;
    gameObject()->GetComponents(all);
    for (Collider* c : all)
        if (!c->isTrigger && c->enabled()) return c;
    return nullptr;
}

namespace {
// A collider that is found but not dynamic also yields the empty id, which callers test before
// they touch the world.
ColliderId BodyId(const Rigidbody& rb) {
    Collider* c = rb.collider();
    return c && c->handle.dynamic ? c->handle.id : ColliderId{};
}
}  // namespace

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    PhysicsModule* m = PhysicsModule::Current();
    ColliderId id = BodyId(*this);
    if (!m || !id) return;
    switch (mode) {
        case ForceMode::Force:
            m->world().AddForce(id, force);
            break;
        case ForceMode::Acceleration:
            // The world takes forces, so mass is multiplied in to cancel out: an acceleration of 2
            // at mass 3 is passed as 6.
            m->world().AddForce(id, force * mass);
            break;
        case ForceMode::Impulse:
            m->world().AddImpulse(id, force);
            break;
        case ForceMode::VelocityChange:
            m->world().AddImpulse(id, force * mass);
            break;
    }
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsModule* m = PhysicsModule::Current();
    ColliderId id = BodyId(*this);
    return m && id ? m->world().Velocity(id) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    PhysicsModule* m = PhysicsModule::Current();
    if (ColliderId id = BodyId(*this); m && id) m->world().SetVelocity(id, v);
}

glm::vec3 Rigidbody::position() const {
    PhysicsModule* m = PhysicsModule::Current();
    ColliderId id = BodyId(*this);
    if (m && id) return m->world().Position(id);
    // With no body to ask, the transform is the best known place, and the origin if there is none.
    return transform() ? transform()->position() : glm::vec3(0.0f);
}

void Rigidbody::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Current())
        if (Collider* c = collider()) m->Refresh(*c);
}

void Rigidbody::OnDisable() {
    if (PhysicsModule* m = PhysicsModule::Current())
        if (Collider* c = collider()) m->Refresh(*c);
}

}  // namespace engine
