#pragma once
// Detour objects behind NavMesh, shared with the crowd; only engine/nav includes this.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.h"

namespace engine {

inline constexpr unsigned short kNavWalkFlag = 1;

struct NavMesh::Impl {
    NavBuildSettings settings;
    NavBuildStats stats;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

}  // namespace engine
