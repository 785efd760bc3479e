#pragma once
// Plain types of the physics server. Nothing here knows Bullet: scene objects hold these
// handles and descriptions, the server owns the heavy state.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/layer_mask.h"

namespace engine {

// A collider's handle; the default value is no collider. A handle of a removed collider never
// matches a later one (the generation moves on).
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ColliderId, ColliderId) = default;
};

enum class ShapeKind : std::uint8_t { Sphere, Capsule, Box };

// Shape in the object's frame. `center` offsets it from the object's origin. Capsule `height`
// is the full length including both caps, along `axis` (0 = x, 1 = y, 2 = z). Box `size` is
// the full edge lengths.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1;
    glm::vec3 size{1.0f};
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

// A dynamic body: the collider is simulated instead of following its object.
struct BodyDesc {
    float mass = 1.0f;
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    bool useGravity = true;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    friend bool operator==(const BodyDesc&, const BodyDesc&) = default;
};

struct ColliderDesc {
    ShapeDesc shape;
    bool isTrigger = false;
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Whatever the owner wants back in events and query results.
    void* user = nullptr;
};

// How a query treats trigger colliders; `Default` follows the project setting.
enum class QueryTriggers : std::uint8_t { Default, Collide, Ignore };

struct TriggerEvent {
    enum class Kind : std::uint8_t { Enter, Leave };
    Kind kind;
    ColliderId trigger;
    ColliderId other;
    void* triggerUser;
    void* otherUser;
};

struct LineHit {
    ColliderId collider;
    void* user = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
