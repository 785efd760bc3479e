/*
 * Appends triangles to the geometry's flat arrays, a box as twelve of them through the same call,
 * so indices and walkable marks stay in step.
 */
#include "engine/nav/nav_geometry.h"

namespace engine {

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool isWalkable) {
    // Corners are not shared between triangles: with three vertices already stored, the next
    // triangle gets indices 3, 4, 5.
    auto base = static_cast<std::int32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    walkable.push_back(isWalkable ? 1 : 0);
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& size,
                         bool isWalkable) {
    // A negative edge length could mirror the corners and flip the winding below.
    glm::vec3 h = glm::abs(size) * 0.5f;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits of i pick the sides: corner 5 is +x, -y, +z.
        glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[i] = center + rotation * local;
    }
    // faces wound counter-clockwise seen from outside
    static const int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                     {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : kFaces) {
        AddTriangle(corner[f[0]], corner[f[1]], corner[f[2]], isWalkable);
        AddTriangle(corner[f[0]], corner[f[2]], corner[f[3]], isWalkable);
    }
}

}  // namespace engine
