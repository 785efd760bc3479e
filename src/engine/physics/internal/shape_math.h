#pragma once
// Exact overlap and ray tests of the three collider shapes in world space. Triggers and
// queries decide with these instead of contact manifolds: a sphere or capsule is a segment
// swept by a radius (a sphere's segment is one point), a box is an oriented box.
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_types.h"

namespace engine {

struct WorldShape {
    bool isBox = false;
    // swept sphere
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
    // box: centre, unit axes as columns, half extents
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};
};

// The shape placed at an object pose (the shape's own centre offset applied).
WorldShape PlaceShape(const ShapeDesc& shape, const glm::vec3& position, const glm::quat& rotation);

// Axis-aligned bounds of a placed shape.
void ShapeBounds(const WorldShape& s, glm::vec3& lo, glm::vec3& hi);

bool ShapesOverlap(const WorldShape& s, const WorldShape& t);
bool ShapeOverlapsSphere(const WorldShape& s, const glm::vec3& c, float r);

struct RayResult {
    float t;  // fraction of the segment from its start
    glm::vec3 normal;
};
// The first point of the segment from `from` to `to` that lies in the shape: where it enters, or
// its start (t 0, the normal facing back along the segment) when the shape already holds it.
std::optional<RayResult> SegmentMeetsShape(const WorldShape& s, const glm::vec3& from, const glm::vec3& to);

}  // namespace engine
