/*
 * Describes colliders as shapes and reports their life cycle to the current physics module. A
 * subclass's LocalShape gives kind and dimensions; ShapeAtScale adds the center and applies the
 * scale, which WorldShape takes from the transform. Without a current module the life cycle calls
 * do nothing.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

ShapeDesc Collider::WorldShape() const {
    // abs keeps mirrored objects from getting negative sizes; without a transform the scale is 1.
    return ShapeAtScale(glm::abs(transform() ? transform()->lossyScale() : glm::vec3(1.0f)));
}

ShapeDesc Collider::ShapeAtScale(glm::vec3 scale) const {
    ShapeDesc s = LocalShape();
    s.center = center;
    s.center *= scale;
    switch (s.kind) {
        case ShapeKind::Sphere:
            // A sphere cannot stretch, so the largest scale wins.
            s.radius *= std::max({scale.x, scale.y, scale.z});
            break;
        case ShapeKind::Capsule: {
            // The height follows the capsule's axis, the radius the larger of the other two. Axis
            // 1, height 2 and radius 0.5 at scale (2, 3, 1) give height 6 and radius 1.
            int a = std::clamp(s.axis, 0, 2);
            s.height *= scale[a];
            s.radius *= std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            break;
        }
        case ShapeKind::Box:
            s.size *= scale;
            break;
    }
    return s;
}

// A disabled Rigidbody counts as none.
Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = GetComponent<Rigidbody>();
    return rb && rb->enabled() ? rb : nullptr;
}

Collider::~Collider() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Forget(*this);
}

void Collider::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->Remove(*this);
}

void Collider::OnDestroy() {
    // its leave calls must reach the triggers while it still exists
    if (PhysicsModule* m = PhysicsModule::Current()) m->Deliver();
}

ShapeDesc SphereCollider::LocalShape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

ShapeDesc CapsuleCollider::LocalShape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
}

ShapeDesc BoxCollider::LocalShape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.size = size;
    return s;
}

ShapeDesc CharacterController::LocalShape() const {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
}

}  // namespace engine
