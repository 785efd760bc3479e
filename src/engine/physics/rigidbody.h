#pragma once
// A body the physics simulates: the object's collider (the first non-trigger one) falls, is
// pushed and thrown, and the object's transform follows it after every step.
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Behaviour {
  public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    int constraints = FreezeNone;

    // World axes. Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    // Where the simulation has the object now.
    glm::vec3 position() const;

    BodyDesc Desc() const;
    // The collider the body simulates; nullptr until the object has a solid collider.
    Collider* collider() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
