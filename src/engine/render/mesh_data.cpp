/*
 * Builds the vertex and index lists of the built-in shapes. Flat shapes are put together from
 * AddFace; round ones sweep a profile around Y with AddLathe and close open ends with AddDisc. The
 * helpers append to the mesh they are given and count indices from its current vertex total, so
 * several pieces can share one mesh. MakeMesh picks the builder for a kind, with the default
 * segment counts.
 */
#include "engine/render/mesh_data.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Indexed by the enum's value, so the order must match MeshKind. A kind added without a name here
// would get an empty one, as the array's size follows Count.
constexpr std::array<std::string_view, static_cast<std::size_t>(MeshKind::Count)> kNames = {
    "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone", "Quad"};

std::uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Splits the quad along its a-c diagonal; both triangles keep the corners' winding.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A flat face of four corners given counter-clockwise seen from outside.
void AddFace(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Counter-clockwise corners make the cross product point outward: for the box's +Z face
    // (1,0,0) x (1,1,0) = (0,0,1). AddVertex brings it to unit length.
    glm::vec3 n = glm::cross(b - a, c - a);
    std::uint32_t i = AddVertex(m, a, n);
    AddVertex(m, b, n);
    AddVertex(m, c, n);
    AddVertex(m, d, n);
    AddQuad(m, i, i + 1, i + 2, i + 3);
}

// A surface of revolution about Y from a profile of (radius, height, normal radius, normal height)
// points, top to bottom; smooth normals come from the profile.
struct ProfilePoint {
    // The normal part (nr, ny) may have any length but zero, since AddVertex normalises it.
    float radius, y, nr, ny;
};

void AddLathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Each row repeats its first point at the full turn, so column s + 1 exists for every segment
    // without wrapping: 12 segments take 13 vertices.
    auto ring = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // Z is negated so that angles grow counter-clockwise seen from above: a quarter turn
            // from +X lands on -Z.
            float cx = std::cos(a), sz = -std::sin(a);
            glm::vec3 n(p.nr * cx, p.ny, p.nr * sz);
            // Normalising a zero vector would divide by zero, so such a normal becomes straight up
            // or down.
            if (glm::dot(n, n) < 1e-12f) n = {0.0f, p.ny >= 0 ? 1.0f : -1.0f, 0.0f};
            AddVertex(m, {p.radius * cx, p.y, p.radius * sz}, n);
        }
    }
    // Joins each row to the one below with two triangles per segment. Where a row's radius is zero
    // its edge has no length, so the triangle on that edge is left out: the default 12 by 8 sphere
    // has 192 - 24 = 168 triangles. Writing r + 1 < size also keeps an empty profile from wrapping
    // below zero.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + r * ring + s, b = a + ring;
            // Rows run top to bottom and segments counter-clockwise seen from above.
            if (profile[r].radius > 1e-6f) m.indices.insert(m.indices.end(), {a, b, a + 1});
            if (profile[r + 1].radius > 1e-6f) m.indices.insert(m.indices.end(), {a + 1, b, b + 1});
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& m, float radius, float y, float facing, int segments) {
    // The disc has its own rim vertices, apart from the side's, so the edge stays sharp with a
    // flat normal on the cap.
    std::uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, {0.0f, facing, 0.0f});
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {radius * std::cos(a), y, -radius * std::sin(a)}, {0.0f, facing, 0.0f});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        std::uint32_t a = centre + 1 + s;
        // The rim runs counter-clockwise seen from above, so a disc facing down swaps two corners
        // to wind correctly from below.
        if (facing > 0)
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
        else
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
}

}  // namespace

// Count and values beyond it give "?".
std::string_view MeshKindName(MeshKind kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

// The match is exact, including case; "Count" is not a name.
std::optional<MeshKind> ParseMeshKind(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<MeshKind>(i);
    return std::nullopt;
}

// Faces share no vertices, as each corner needs three different normals: 24 vertices and 36
// indices.
MeshData MakeBox() {
    MeshData m;
    const float h = 0.5f;
    AddFace(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +Z
    AddFace(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -Z
    AddFace(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +X
    AddFace(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -X
    AddFace(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +Y
    AddFace(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -Y
    return m;
}

MeshData MakeSphere(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    // The angle runs from 0 at the top pole to pi at the bottom, so `rings` bands need rings + 1
    // rows. Both counts are divisors and must be above zero.
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    MeshData m;
    AddLathe(m, profile, segments);
    return m;
}

MeshData MakeCapsule(int segments, int capRings) {
    // The caps are centred at y = 0.25 and -0.25, so with radius 0.25 the ends reach 0.5 and -0.5.
    const float radius = 0.25f, half = 0.5f - radius;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) {
        float phi = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back(
            {radius * std::sin(phi), half + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    // Starts again at the equator, so that row appears twice, at y = 0.25 and y = -0.25; the band
    // between the two is the straight side.
    for (int r = 0; r <= capRings; ++r) {
        float phi = glm::half_pi<float>() * (1.0f + static_cast<float>(r) / static_cast<float>(capRings));
        profile.push_back(
            {radius * std::sin(phi), -half + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    MeshData m;
    AddLathe(m, profile, segments);
    return m;
}

MeshData MakeCylinder(int segments) {
    MeshData m;
    AddLathe(m, {{0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}}, segments);
    AddDisc(m, 0.5f, 0.5f, 1.0f, segments);
    AddDisc(m, 0.5f, -0.5f, -1.0f, segments);
    return m;
}

MeshData MakeCone(int segments) {
    MeshData m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float nr = 1.0f, ny = 0.5f;
    // The tip is a full row of vertices at one point, so each column keeps its own side normal.
    // (1, 0.5) is at right angles to the slope (0.5, -1): 0.5 - 0.5 = 0.
    AddLathe(m, {{0.0f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}}, segments);
    AddDisc(m, 0.5f, -0.5f, -1.0f, segments);
    return m;
}

MeshData MakePlane() {
    MeshData m;
    AddFace(m, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, -0.5f});
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    AddFace(m, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f});
    return m;
}

MeshData MakeMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return MakeBox();
        case MeshKind::Sphere:
            return MakeSphere();
        case MeshKind::Capsule:
            return MakeCapsule();
        case MeshKind::Cylinder:
            return MakeCylinder();
        case MeshKind::Cone:
            return MakeCone();
        case MeshKind::Plane:
            return MakePlane();
        case MeshKind::Quad:
            return MakeQuad();
        case MeshKind::Count:
            break;
    }
    // Count or an unknown value yields an empty mesh.
    return {};
}

}  // namespace engine
