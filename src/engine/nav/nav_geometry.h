#pragma once
// The triangles a navigation mesh is built from: the level's static geometry, each triangle
// marked walkable (floors, ramps: walked on where the slope allows) or not (obstacles: they only
// block).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> indices;   // three per triangle, counter-clockwise seen from above
    std::vector<std::uint8_t> walkable;  // one per triangle

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool isWalkable);
    // A box of full edge lengths `size` centred at `center`, turned by `rotation`.
    void AddBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& size, bool isWalkable);
    std::size_t triangleCount() const { return walkable.size(); }
};

}  // namespace engine
