/*
 * Gathers a scene's static objects as world-space boxes, merges the project's and the scene's
 * settings, and hashes the two together. BakeNavMesh stores that hash with the tile it builds, and
 * NavBakeProblem gathers and hashes the scene again to compare with the number in the file. Both
 * sides must therefore collect in the same order and hash the same way. WriteNavBake and
 * ReadNavBake share one byte layout, so a change to either needs the same change in the other.
 */
#include "engine/nav/nav_bake.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'E', 'C', 'H', 'O', 'N', 'A', 'V', '1'};
// Magic 8, hash 8, polygon count 4, tile size 4: 24 bytes, so a 1024-byte file must hold a
// 1000-byte tile.
constexpr std::size_t kHeader = sizeof kMagic + 8 + 4 + 4;

// The boxes an object marked as static geometry adds, in world space.
void AddStaticGeometry(const NavMeshStatic& s, NavGeometry& g) {
    const Transform* t = s.transform();
    // A mirrored object has a negative scale; the absolute value keeps box sizes positive.
    glm::vec3 scale = glm::abs(t->lossyScale());
    auto box = [&](glm::vec3 center, glm::vec3 size) {
        g.AddBox(t->TransformPoint(center), t->rotation(), size * scale, s.walkable);
    };
    // A size set on the component replaces the colliders altogether; only an exact zero vector
    // falls through to them.
    if (s.size != glm::vec3(0.0f)) {
        box(s.center, s.size);
        return;
    }
    std::vector<Collider*> colliders;
    s.gameObject()->GetComponents(colliders);
    for (const Collider* c : colliders) {
        // Triggers are left out, so they add no geometry to the mesh.
        if (c->isTrigger) continue;
        ShapeDesc d = c->LocalShape();
        glm::vec3 size = d.size;
        if (d.kind == ShapeKind::Sphere) size = glm::vec3(d.radius * 2.0f);
        // A capsule becomes its bounding box: radius 0.5, height 2, axis 1 gives (1, 2, 1), and a
        // scale of 2 makes it (2, 4, 2). The clamp keeps an odd axis value inside the vector.
        if (d.kind == ShapeKind::Capsule) {
            size = glm::vec3(d.radius * 2.0f);
            size[std::clamp(d.axis, 0, 2)] = d.height;
        }
        box(c->center, size);
    }
}

template <class T>
void CollectJoining(const GameObject& object, std::vector<const T*>& out) {
    // An inactive object ends the walk here, so its whole subtree is left out, even children that
    // are active themselves.
    if (!object.activeInHierarchy()) return;
    std::vector<T*> found;
    object.GetComponents(found);
    for (const T* b : found)
        if (b->enabled()) out.push_back(b);
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectJoining(*t->GetChild(i)->gameObject(), out);
}

// FNV-1a, 64 bits.
struct Hasher {
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Vector(const std::vector<T>& v) {
        // The length goes in first, so that an element moving from the end of one list to the
        // start of the next changes the hash.
        const std::uint64_t n = v.size();
        Bytes(&n, sizeof n);
        if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
    }
};

// Lowest byte first by shifting, whatever the machine's own byte order: 258 in 4 bytes is 2, 1, 0,
// 0.
void PutU(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t GetU(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

NavInput NavInputOf(const std::vector<const NavMeshStatic*>& statics, const NavMeshBuildSettings* sceneSettings,
                    const NavBuildSettings& project) {
    NavInput in;
    for (const NavMeshStatic* s : statics) AddStaticGeometry(*s, in.geometry);
    in.settings = project;
    // Only these four agent values come from the scene; every other setting stays the project's.
    if (sceneSettings) {
        in.settings.agentRadius = sceneSettings->agentRadius;
        in.settings.agentHeight = sceneSettings->agentHeight;
        in.settings.agentMaxClimb = sceneSettings->agentClimb;
        in.settings.agentMaxSlope = sceneSettings->agentSlope;
    }
    return in;
}

NavInput NavInputOfScene(const Scene& scene, const NavBuildSettings& project) {
    std::vector<const NavMeshStatic*> statics;
    std::vector<const NavMeshBuildSettings*> settings;
    for (const GameObject* root : scene.roots()) {
        CollectJoining(*root, statics);
        CollectJoining(*root, settings);
    }
    // With several settings components the first one met in the depth-first walk counts and the
    // others are ignored.
    return NavInputOf(statics, settings.empty() ? nullptr : settings.front(), project);
}

// The order of these calls is part of the result: reordering them makes every file already baked
// look stale.
std::uint64_t NavInputHash(const NavInput& in) {
    Hasher h;
    h.Vector(in.geometry.vertices);
    h.Vector(in.geometry.indices);
    h.Vector(in.geometry.walkable);
    h.Bytes(&in.settings, sizeof in.settings);
    return h.h;
}

std::filesystem::path NavBakeFileOf(const std::filesystem::path& sceneFile) {
    std::filesystem::path file = sceneFile;
    return file.replace_extension(".nav");
}

std::optional<NavBake> ReadNavBake(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<NavBake> {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the file");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length is tested before the compare, and it also covers the fixed offsets read below.
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail("not a baked navigation mesh");
    NavBake bake;
    const unsigned char* p = bytes.data() + sizeof kMagic;
    bake.hash = GetU(p, 8);
    bake.polygons = static_cast<int>(GetU(p + 8, 4));
    const std::uint64_t size = GetU(p + 12, 4);
    if (size == 0 || size != bytes.size() - kHeader)
        return fail("its tile is " + std::to_string(bytes.size() - kHeader) + " bytes where it says " +
                    std::to_string(size) + " (a cut or damaged file)");
    bake.tile.assign(bytes.begin() + kHeader, bytes.end());
    return bake;
}

bool WriteNavBake(const std::filesystem::path& file, const NavBake& bake, std::string* error) {
    std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
    PutU(bytes, bake.hash, 8);
    PutU(bytes, static_cast<std::uint64_t>(bake.polygons), 4);
    PutU(bytes, bake.tile.size(), 4);
    bytes.insert(bytes.end(), bake.tile.begin(), bake.tile.end());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes out buffered bytes, so a failed open, a failed write or a full disk all show
    // up here.
    if (out.flush()) return true;
    if (error) *error = file.string() + ": cannot write the file";
    return false;
}

std::optional<NavBake> BakeNavMesh(const NavInput& in, std::string* error) {
    NavBake bake;
    // The build fills the tile through its last argument; the mesh itself serves only for the
    // polygon count and is freed on return.
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(in.geometry, in.settings, error, &bake.tile);
    if (!mesh) return std::nullopt;
    bake.hash = NavInputHash(in);
    bake.polygons = mesh->stats().polygons;
    return bake;
}

std::optional<std::string> NavBakeProblem(const Scene& scene, const std::filesystem::path& sceneFile,
                                          const NavBuildSettings& project) {
    const std::filesystem::path file = NavBakeFileOf(sceneFile);
    std::error_code ec;
    // The error code overload doesn't throw; a path that can't be examined counts as having no
    // file.
    const bool baked = std::filesystem::exists(file, ec);
    const NavInput in = NavInputOfScene(scene, project);
    if (in.geometry.triangleCount() == 0)
        return baked ? std::optional<std::string>("the scene has no navigation geometry; remove the file or re-bake "
                                                  "(echo-army bake-nav)")
                     : std::nullopt;
    // A missing file is no problem in itself, so only a scene without geometry is judged before
    // this point.
    if (!baked) return std::nullopt;
    std::string error;
    std::optional<NavBake> bake = ReadNavBake(file, &error);
    // ReadNavBake starts its message with the path and ": "; cutting the path's length plus 2
    // leaves just the reason.
    if (!bake) return error.substr(file.string().size() + 2) + "; re-bake it (echo-army bake-nav)";
    if (bake->hash != NavInputHash(in))
        return "baked from other geometry or settings than the scene has now; re-bake it (echo-army bake-nav)";
    return std::nullopt;
}

}  // namespace engine
