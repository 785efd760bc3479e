#pragma once
// Navigation meshes baked into the content, so that a level loads without running Recast. Beside a
// scene file scenes/NAME.json, scenes/NAME.nav holds the Detour tile built from the scene's static
// geometry and build settings, with a hash of both. A scene takes its mesh from the file while the
// hash matches what the scene gives now; otherwise its mesh is built anew, and validate reports the
// file so that it is baked again (`echo-army bake-nav`).
//
// The file, little-endian: "ECHONAV1", the u64 hash, the u32 polygon count, the u32 tile size, and
// the tile's bytes. The same input bakes the same bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshBuildSettings;
class NavMeshStatic;
class Scene;

// What a mesh is built from.
struct NavInput {
    NavGeometry geometry;
    NavBuildSettings settings;
};

// The boxes of these statics in world space, in this order, with the project's settings and the
// agent settings of the scene's NavMeshBuildSettings when it has one.
NavInput NavInputOf(const std::vector<const NavMeshStatic*>& statics, const NavMeshBuildSettings* sceneSettings,
                    const NavBuildSettings& project);
// The same for a built scene, as its statics join the navigation when it starts: the enabled ones on
// active objects, depth first in the scene's order. No geometry: the scene has no mesh.
NavInput NavInputOfScene(const Scene& scene, const NavBuildSettings& project);
std::uint64_t NavInputHash(const NavInput& input);

struct NavBake {
    std::uint64_t hash = 0;
    int polygons = 0;
    std::vector<unsigned char> tile;
};

std::filesystem::path NavBakeFileOf(const std::filesystem::path& sceneFile);
// Nothing, with the reason naming the file, when it cannot be read or is not a baked mesh.
std::optional<NavBake> ReadNavBake(const std::filesystem::path& file, std::string* error);
bool WriteNavBake(const std::filesystem::path& file, const NavBake& bake, std::string* error);
// Builds the mesh of the input with Recast and keeps its tile.
std::optional<NavBake> BakeNavMesh(const NavInput& input, std::string* error);

// What is wrong with the baked mesh beside `sceneFile` for the scene built from it: a file that
// cannot be read, one baked from other geometry or settings, one left for a scene with no mesh.
// Nothing when it matches, or when neither scene nor file has a mesh.
std::optional<std::string> NavBakeProblem(const Scene& scene, const std::filesystem::path& sceneFile,
                                          const NavBuildSettings& project);

}  // namespace engine
