#pragma once
// The navigation mesh of a scene, built with Recast from the scene's walkable static geometry
// and queried through Detour. The heavy state stays behind this header.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_geometry.h"

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

struct NavBuildStats {
    int polygons = 0;
    float milliseconds = 0.0f;
};

class NavMesh {
  public:
    // Builds the mesh, logging its size and time; nothing and an error naming the cause when the
    // geometry gives no walkable surface or Recast fails.
    // `tile`, when given, receives the tile's bytes as the build made them (Detour links them in place
    // once they are a mesh), for baking.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string* error = nullptr, std::vector<unsigned char>* tile = nullptr);
    // A build of geometry built before reuses that build's mesh; after this call the next build of
    // any geometry runs Recast again (a benchmark of the build itself calls it).
    static void ForgetEarlierBuilds();
    // The mesh of a tile built before (a baked one, see nav_bake.h), without Recast; nothing and an
    // error when Detour refuses the data.
    static std::unique_ptr<NavMesh> FromTile(const std::vector<unsigned char>& tile, int polygons,
                                             const NavBuildSettings& settings, std::string* error = nullptr);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavBuildSettings& settings() const;
    const NavBuildStats& stats() const;

    // The point of the mesh nearest to `point` within the box of half size `extents` around it.
    std::optional<glm::vec3> Nearest(const glm::vec3& point, const glm::vec3& extents) const;
    // Whether a path joins the two points (both must be on the mesh within `extents`).
    bool Reachable(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents) const;
    // The corners of the shortest way on the mesh from `from` to `to`, both ends included; a `to`
    // out of reach gives the way to the reachable point closest to it; empty when `from` or `to` is
    // off the mesh (beyond `extents`).
    std::vector<glm::vec3> Path(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents) const;

    // Triangles of the mesh surface, three points each, for debug drawing.
    void DebugTriangles(std::vector<glm::vec3>& out) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    NavMesh();
    // Takes `data` (dtAlloc'd) whatever happens.
    static std::unique_ptr<NavMesh> FromData(unsigned char* data, int size, int polygons,
                                             const NavBuildSettings& settings, std::string* error);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
