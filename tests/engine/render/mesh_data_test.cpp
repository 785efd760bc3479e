// Procedural meshes: closed, outward-wound, unit-normal shapes of the documented size.
#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/humanoid.h"

namespace engine {
namespace {

// One row of the parameter table. An extent of 0 marks the axis on which a mesh is flat: Y for the
// plane, Z for the quad.
struct Shape {
    MeshKind kind;
    glm::vec3 size;  // expected extent of the bounding box
};
// GoogleTest finds this function by argument lookup and uses it to print the parameter as a mesh
// name instead of raw bytes.
void PrintTo(const Shape& s, std::ostream* out) { *out << MeshKindName(s.kind); }

class ShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ShapeTest, IsWellFormedOutwardFacingAndOfItsSize) {
    const Shape shape = GetParam();
    const MeshData m = MakeMesh(shape.kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex sets both of them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(hi[a] - lo[a], shape.size[a], 1e-3f) << MeshKindName(shape.kind) << " axis " << a;
    EXPECT_NEAR(glm::length((lo + hi) * 0.5f), 0.0f, 1e-4f) << "centred on the origin";

    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.vertices.size());
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        // The length of the cross product is twice the triangle's area, so nearly zero means
        // collapsed corners. Its direction follows the winding, which the last check compares with
        // the sum of the three vertex normals.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        // Counter-clockwise from outside: the geometric normal agrees with the shading normals.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << MeshKindName(shape.kind) << " triangle " << t / 3 << " is wound inwards";
    }
}

// The lambda turns the mesh name into the test's suffix, so a name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Builtins, ShapeTest,
    ::testing::Values(Shape{MeshKind::Box, {1, 1, 1}}, Shape{MeshKind::Sphere, {1, 1, 1}},
                      Shape{MeshKind::Capsule, {0.5f, 1, 0.5f}}, Shape{MeshKind::Cylinder, {1, 1, 1}},
                      Shape{MeshKind::Cone, {1, 1, 1}}, Shape{MeshKind::Plane, {1, 0, 1}},
                      Shape{MeshKind::Quad, {1, 1, 0}}),
    [](const auto& c) { return std::string(MeshKindName(c.param.kind)); });

TEST(MeshKind, NamesRoundTripAndUnknownNamesAreRefused) {
    // Walks the enum by number up to Count, so a new kind is covered as soon as it is added. This
    // needs consecutive values from 0 with Count last.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        auto kind = static_cast<MeshKind>(k);
        EXPECT_EQ(ParseMeshKind(MeshKindName(kind)), kind);
    }
    EXPECT_FALSE(ParseMeshKind("box").has_value());
    EXPECT_FALSE(ParseMeshKind("").has_value());
}

// The order of the parts is checked along with their names, because code may index them: the leg
// test below takes number 4 as leg_l.
TEST(Humanoid, HasTheNamedPartsStandingOnTheGround) {
    std::vector<std::string_view> names;
    float lowest = 1e9f, highest = -1e9f;
    for (const FigurePart& p : HumanoidParts()) {
        names.push_back(p.name);
        const glm::vec3 centre = p.pivot + p.offset;
        // Half of size.y on each side of the centre is right only for meshes that are one unit
        // tall before scaling.
        lowest = std::min(lowest, centre.y - p.size.y * 0.5f);
        highest = std::max(highest, centre.y + p.size.y * 0.5f);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"body", "head", "arm_l", "arm_r", "leg_l", "leg_r"}));
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_NEAR(highest, kHumanoidHeight, 0.02f);
}

// The width the mesh really has once scaled: the unit capsule is half as wide as it is tall.
float Thickness(const FigurePart& p) {
    // The meshes are centred on the origin, so the width is twice the largest x. For the capsule
    // that is 0.5, and a size.x of 0.2 gives a limb only 0.1 thick.
    float widest = 0.0f;
    for (const Vertex& v : MakeMesh(p.mesh).vertices) widest = std::max(widest, v.position.x * 2.0f);
    return widest * p.size.x;
}

TEST(Humanoid, LimbsAreStoutNotStilts) {
    for (const FigurePart& p : HumanoidParts()) {
        if (p.mesh != MeshKind::Capsule) continue;
        // A limb 0.6 long must be at least 0.15 thick, which for a capsule means a size.x of at
        // least 0.3.
        EXPECT_GE(Thickness(p), p.size.y / 4.0f) << p.name << " is too thin for its length";
    }
    const FigurePart& leg = HumanoidParts()[4];
    EXPECT_LT(leg.size.y, kHumanoidHeight * 0.4f) << "short legs under a big head";
}

// The character templates spell the same figure out part by part; they must not drift apart.
TEST(Humanoid, FigureTemplatesBuildTheSameParts) {
    for (const char* name :
         {"figure", "figure_clone", "figure_hero", "figure_melee", "figure_ranged", "figure_fly"}) {
        std::ifstream in(std::string(ECHO_SOURCE_DIR) + "/content/templates/" + name + ".json");
        // A template that is absent or malformed makes parse throw, which fails the test.
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const FigurePart& p : HumanoidParts()) {
            // Children are matched by name, so a template may list them in another order or have
            // more of them.
            const auto child = std::find_if(doc["children"].begin(), doc["children"].end(),
                                            [&](const nlohmann::json& c) { return c["name"] == p.name; });
            ASSERT_NE(child, doc["children"].end()) << name << " lacks " << p.name;
            // The mesh settings are read from the child's first behaviour, so in these templates
            // the renderer has to stay at the head of the list.
            const nlohmann::json& mesh = (*child)["behaviours"][0];
            auto vec = [](const nlohmann::json& v) { return glm::vec3(v[0], v[1], v[2]); };
            EXPECT_EQ(mesh["mesh"], MeshKindName(p.mesh)) << name << " " << p.name;
            // Vectors are compared exactly, with no tolerance: the numbers in the file must
            // convert to the same floats as those in HumanoidParts.
            EXPECT_EQ(vec((*child)["position"]), p.pivot) << name << " " << p.name;
            EXPECT_EQ(vec(mesh["offset"]), p.offset) << name << " " << p.name;
            EXPECT_EQ(vec(mesh["size"]), p.size) << name << " " << p.name;
        }
    }
}

}  // namespace
}  // namespace engine
