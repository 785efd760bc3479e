#pragma once
// Procedural low-poly meshes on the CPU. Every shape is built around its own origin with +Y up, so
// a renderer's offset and size place it under the object's transform. Triangles wind counter-clockwise
// seen from outside; normals are unit length. Nothing here touches the GPU: the GL side uploads these.
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The built-in shapes a renderer can name in a scene file ("Box", "Sphere", ...).
enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone, Quad, Count };

std::string_view MeshKindName(MeshKind kind);
std::optional<MeshKind> ParseMeshKind(std::string_view name);

// Unit shapes: box 1x1x1, sphere diameter 1, capsule 1 high and 0.5 wide, cylinder and cone 1 high and
// 1 wide, plane 1x1 in XZ facing +Y, quad 1x1 in XY facing +Z. All centred on the origin.
MeshData MakeBox();
MeshData MakeSphere(int segments = 12, int rings = 8);
MeshData MakeCapsule(int segments = 12, int capRings = 3);
MeshData MakeCylinder(int segments = 12);
MeshData MakeCone(int segments = 12);
MeshData MakePlane();
MeshData MakeQuad();
MeshData MakeMesh(MeshKind kind);

}  // namespace engine
