#pragma once
// Collider behaviours: a sphere, capsule or box on a scene object, offset by `center` in the
// object's frame and scaled by its scale. A trigger collider tells the behaviours on its object
// when other colliders come in and go out (OnTriggerEnter / OnTriggerExit) instead of colliding.
// The object's layer picks what it meets (project collision matrix). Without a Rigidbody on the
// object a collider follows its transform; with one, the simulation moves the object.
//
// Fields may be changed at run time; the physics takes them (and a new layer) at its next step.
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
  public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    // The shape in the object's frame before scaling.
    virtual ShapeDesc LocalShape() const = 0;
    // The shape as the physics sees it, scaled by the object's scale.
    ShapeDesc WorldShape() const;
    // The same at a scale the caller knows (the absolute lossy scale of the object).
    ShapeDesc ShapeAtScale(glm::vec3 scale) const;
    Rigidbody* attachedRigidbody() const;

    // Physics bookkeeping; a copy of a collider starts unregistered. What the physics last took
    // from the collider lives in the module, beside its list: the per-step check of a collider
    // that holds still then reads as few of its bytes as it can.
    struct Handle {
        ColliderId id;
        int slot = -1;  // in the module's list
        bool dynamic = false;
        Handle() = default;
        Handle(const Handle&) {}  // a copied collider is a new one
        Handle& operator=(const Handle&) = default;
    };
    Handle handle;

    ~Collider() override;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ShapeDesc LocalShape() const override;
};

// `direction`: the axis of the capsule, 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ShapeDesc LocalShape() const override;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};
    ShapeDesc LocalShape() const override;
};

// The hero's body: an upright capsule that collides like any solid collider.
class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    ShapeDesc LocalShape() const override;
};

}  // namespace engine
