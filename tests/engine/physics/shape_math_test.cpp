// Exact shape tests that trigger pairs and queries rely on.
#include "engine/physics/internal/shape_math.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Checks the exact geometry of spheres, capsules and boxes with tables of cases whose distances
// lie just on either side of contact. Small helpers describe a shape in its own space, PlaceShape
// puts it into the world, and the overlap and segment tests work on the placed result. Sizes are
// picked so that the expected answer can be worked out by hand.
ShapeDesc Sphere(float r) {
    return {ShapeKind::Sphere, {}, r};
}
// h is the full height with both caps: radius 0.5 and height 2 end at 1 from the centre, so a
// sphere of 0.5 touches at 1.49 but not at 1.51. The axis is 0, 1 or 2 for x, y or z.
ShapeDesc Capsule(float r, float h, int axis = 1) {
    return {ShapeKind::Capsule, {}, r, h, axis};
}
// The values before the size only fill the fields that precede it. The size is the full edge
// length, so 2 reaches 1 m from the centre.
ShapeDesc Box(glm::vec3 size) {
    return {ShapeKind::Box, {}, 0.5f, 2.0f, 1, size};
}
const glm::quat kId(1, 0, 0, 0);

// Only the first shape has a rotation; the second is placed unrotated.
struct OverlapCase {
    const char* name;
    ShapeDesc a;
    glm::vec3 pa;
    glm::quat ra;
    ShapeDesc b;
    glm::vec3 pb;
    bool overlap;
};

TEST(ShapeMath, OverlapDecidesByExactGeometryNotBounds) {
    // Turned by 45 degrees, the 2 m box reaches 1.414 along x instead of 1. Against an unturned
    // box the limit is therefore 2.414: 2.3 overlaps and 2.45 doesn't. In the corner gap case the
    // bounds overlap, but the corner is 0.57 from the centre of a sphere of 0.5.
    const glm::quat turned45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const OverlapCase cases[] = {
        {"spheres apart", Sphere(1), {}, kId, Sphere(1), {2.01f, 0, 0}, false},
        {"spheres touching", Sphere(1), {}, kId, Sphere(1), {1.99f, 0, 0}, true},
        {"capsule side", Capsule(0.5f, 2), {}, kId, Sphere(0.5f), {0.99f, 0.4f, 0}, true},
        {"beyond capsule cap", Capsule(0.5f, 2), {}, kId, Sphere(0.5f), {0, 1.51f, 0}, false},
        {"near capsule cap", Capsule(0.5f, 2), {}, kId, Sphere(0.5f), {0, 1.49f, 0}, true},
        {"sphere in box corner gap", Box({2, 2, 2}), {}, kId, Sphere(0.5f), {1.4f, 1.4f, 0}, false},
        {"sphere on box face", Box({2, 2, 2}), {}, kId, Sphere(0.5f), {1.45f, 0, 0}, true},
        {"turned box reaches further", Box({2, 2, 2}), {}, turned45, Sphere(0.1f), {1.45f, 0, 0}, true},
        {"crossed capsules", Capsule(0.2f, 4, 0), {}, kId, Capsule(0.2f, 4, 2), {0, 0.39f, 0}, true},
        {"parallel capsules apart", Capsule(0.2f, 4, 0), {}, kId, Capsule(0.2f, 4, 0), {0, 0.41f, 0}, false},
        {"capsule along box edge", Box({2, 2, 2}), {}, kId, Capsule(0.3f, 6, 0), {0, 1.25f, 1.25f}, false},
        {"capsule crossing box", Box({2, 2, 2}), {}, kId, Capsule(0.3f, 6, 0), {0, 1.25f, 0}, true},
        {"boxes apart on diagonal", Box({2, 2, 2}), {}, turned45, Box({2, 2, 2}), {2.45f, 0, 0}, false},
        {"boxes overlapping", Box({2, 2, 2}), {}, turned45, Box({2, 2, 2}), {2.3f, 0, 0}, true},
    };
    for (const auto& c : cases) {
        WorldShape a = PlaceShape(c.a, c.pa, c.ra);
        WorldShape b = PlaceShape(c.b, c.pb, kId);
        EXPECT_EQ(ShapesOverlap(a, b), c.overlap) << c.name;
        // The answer must not depend on the order of the arguments, so a mixed pair is tried both
        // ways round.
        EXPECT_EQ(ShapesOverlap(b, a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(ShapeMath, CentreOffsetMovesTheShapeWithTheObjectsRotation) {
    ShapeDesc s = Sphere(0.9f);
    s.center = {0, 0, 2};
    // turned a quarter about y, +z of the object points along +x of the world
    WorldShape w = PlaceShape(s, {10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The offset is rotated first and the position added after: 10 + 2 = 12. Rotating the sum
    // instead would give x = 2 and z = -10.
    EXPECT_NEAR(w.a.x, 12.0f, 1e-5f);
    EXPECT_NEAR(w.a.z, 0.0f, 1e-5f);
}

// t is the fraction of the way from `from` to `to`, not a distance. For a miss, t and the normal
// are not compared.
struct RayCase {
    const char* name;
    ShapeDesc shape;
    glm::vec3 from, to;
    bool hit;
    float t;
    glm::vec3 normal;
};

TEST(ShapeMath, SegmentReportsItsFirstPointInTheShapeItsStartIncluded) {
    // The sphere ahead is met at x = -1, 4 m along a segment of 10, so t = 0.4. The capsule's cap
    // tops out at 1.5, which from y = 5 gives 3.5 / 10 = 0.35. A start inside gives t = 0 and a
    // normal pointing back against the direction of travel.
    const RayCase cases[] = {
        {"sphere ahead", Sphere(1), {-5, 0, 0}, {5, 0, 0}, true, 0.4f, {-1, 0, 0}},
        {"sphere beyond the end", Sphere(1), {-5, 0, 0}, {-2, 0, 0}, false, 0, {}},
        {"start inside sphere", Sphere(1), {0, 0, 0}, {5, 0, 0}, true, 0, {-1, 0, 0}},
        {"start inside capsule", Capsule(0.5f, 3), {0, 1, 0}, {0, 1, 5}, true, 0, {0, 0, -1}},
        {"capsule side", Capsule(0.5f, 3), {-5, 0.8f, 0}, {5, 0.8f, 0}, true, 0.45f, {-1, 0, 0}},
        {"capsule cap from above", Capsule(0.5f, 3), {0, 5, 0}, {0, -5, 0}, true, 0.35f, {0, 1, 0}},
        {"passes the capsule", Capsule(0.5f, 3), {-5, 0, 0.6f}, {5, 0, 0.6f}, false, 0, {}},
        {"box face", Box({2, 2, 2}), {0, 0, -5}, {0, 0, 5}, true, 0.4f, {0, 0, -1}},
        {"start inside box", Box({2, 2, 2}), {0, 0, 0}, {0, 0, 5}, true, 0, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        auto r = SegmentMeetsShape(PlaceShape(c.shape, {}, kId), c.from, c.to);
        ASSERT_EQ(r.has_value(), c.hit) << c.name;
        if (!r) continue;
        EXPECT_NEAR(r->t, c.t, 1e-4f) << c.name;
        // The length of the difference compares all three components at once.
        EXPECT_NEAR(glm::length(r->normal - c.normal), 0.0f, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace engine
