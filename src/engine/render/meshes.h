#pragma once
// The mesh library: the built-in shapes under ids equal to their MeshKind, and meshes added at run
// time (generated geometry) after them. Ids are dense so the batcher can key draws by them.
#include <cstdint>
#include <string_view>

#include "engine/render/mesh_data.h"

namespace engine {

using MeshId = std::uint16_t;

class Meshes {
  public:
    static MeshId Builtin(MeshKind kind) { return static_cast<MeshId>(kind); }
    // Adds a mesh and returns its id; a mesh added under a name already used replaces that mesh's
    // geometry and keeps its id (the GL side notices through Revision()).
    static MeshId Add(std::string_view name, MeshData data);
    static const MeshData& Get(MeshId id);
    static std::size_t Count();
    // Grows whenever a mesh is added or replaced, so uploads happen only when something changed.
    static std::uint64_t Revision();
    static std::uint64_t RevisionOf(MeshId id);
};

}  // namespace engine
