/*
 * Holds the meshes in one library, built on first use, where a mesh's id is its position. Nothing
 * is removed, so ids stay valid, and Add stamps the entry it touches with the raised library
 * revision.
 */
#include "engine/render/meshes.h"

#include <deque>
#include <string>

namespace engine {
namespace {

struct Entry {
    std::string name;
    MeshData data;
    std::uint64_t revision = 0;
};

struct Library {
    // Appending to a deque leaves existing elements in place, so references from Get survive later
    // additions.
    std::deque<Entry> entries;
    std::uint64_t revision = 1;
    Library() {
        // Slot k must hold kind k, because Builtin casts the kind straight to an id.
        for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
            auto kind = static_cast<MeshKind>(k);
            entries.push_back({std::string(MeshKindName(kind)), MakeMesh(kind), 1});
        }
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

MeshId Meshes::Add(std::string_view name, MeshData data) {
    Library& lib = Lib();
    // The built-ins carry revision 1, so the first Add stamps 2.
    ++lib.revision;
    for (std::size_t i = 0; i < lib.entries.size(); ++i) {
        if (lib.entries[i].name != name) continue;
        lib.entries[i].data = std::move(data);
        lib.entries[i].revision = lib.revision;
        return static_cast<MeshId>(i);
    }
    lib.entries.push_back({std::string(name), std::move(data), lib.revision});
    return static_cast<MeshId>(lib.entries.size() - 1);
}

const MeshData& Meshes::Get(MeshId id) {
    Library& lib = Lib();
    // An unknown id yields the first entry, the box.
    return id < lib.entries.size() ? lib.entries[id].data : lib.entries.front().data;
}

std::size_t Meshes::Count() {
    return Lib().entries.size();
}

std::uint64_t Meshes::Revision() {
    return Lib().revision;
}

std::uint64_t Meshes::RevisionOf(MeshId id) {
    Library& lib = Lib();
    return id < lib.entries.size() ? lib.entries[id].revision : 0;
}

}  // namespace engine
