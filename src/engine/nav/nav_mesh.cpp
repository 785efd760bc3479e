/*
 * Turns level triangles into a one-tile Detour mesh and answers nearest-point, reachability and
 * path queries on it. Build checks the input, then TileData either copies the bytes of a recent
 * identical build or runs Rasterise, BuildPolygons and DetourData in that order, with one
 * RecastBuild carrying the intermediate results. FromData makes the bytes into a mesh and takes
 * ownership of them; FromTile joins at that point with baked bytes. Build errors go through Fail,
 * which logs them and fills the optional error string. The queries share the Impl's one Detour
 * query object, whose search nodes are scratch memory that a path search writes even from a const
 * method.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_impl.h"

namespace engine {
namespace {

// Recast objects of one build, freed whatever way the build ends.
struct RecastBuild {
    // False turns off Recast's own logging and timers; failures are reported through Fail instead.
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // The pointers start null and Recast's free functions accept null, so a build that stops after
    // any stage releases just what it had allocated.
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Returns false on every call so that a bool stage can end with `return Fail(...)`; callers that
// return a pointer ignore the result and return nullptr.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    Log::Error("NavMesh| build failed: " + why);
    return false;
}

// Recast lays a grid of columns over the geometry's bounds and counts its cells in ints: bounds
// of absurd size (a floor of 1e30 m) would overflow them or take all the memory there is.
constexpr double kMostCellsPerSide = 4096;

// Gives the text of the problem, or nothing when the grid fits. The bounds are doubles because the
// difference of two huge floats could overflow. With 0.2 m cells a 100 m floor takes 500 cells a
// side, and the limit of 4096 is reached at about 819 m.
std::optional<std::string> GridProblem(const NavGeometry& g, const NavBuildSettings& s) {
    glm::dvec3 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (const glm::vec3& v : g.vertices) {
        // Tested before the point enters the bounds: a NaN compares false with everything, so min
        // and max could drop it unnoticed.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return std::string("the static geometry has a point that is not a finite number");
        lo = glm::min(lo, glm::dvec3(v));
        hi = glm::max(hi, glm::dvec3(v));
    }
    const double width = (hi.x - lo.x) / s.cellSize, depth = (hi.z - lo.z) / s.cellSize;
    // Phrased as the passing case so that a NaN fails it too: a zero cell size gives infinity, or
    // NaN where the extent is also zero, and both end in the error text.
    if (width <= kMostCellsPerSide && depth <= kMostCellsPerSide) return std::nullopt;
    char text[256];
    std::snprintf(text, sizeof text,
                  "the static geometry spans %.3g by %.3g m, %.3g by %.3g cells of %g m; at most %.0f "
                  "cells a side (shrink the geometry or raise navigation.cellSize)",
                  hi.x - lo.x, hi.z - lo.z, width, depth, static_cast<double>(s.cellSize), kMostCellsPerSide);
    return std::string(text);
}

rcConfig ConfigFor(const NavGeometry& g, const NavBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given as the side of a square in cells: the default 8 drops isolated
    // regions under 64 cells, and 20 merges regions under 400 cells where it can.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    // Detour's own limit of vertices per polygon; dtCreateNavMeshData refuses a larger value.
    cfg.maxVertsPerPoly = 6;
    // Zero turns height sampling off. The default 6 gives a sample every 6 * 0.2 = 1.2 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The geometry into a height field of solid spans, walkable where a triangle is flat enough and
// marked walkable, then filtered for what an agent can stand in.
bool Rasterise(const NavGeometry& g, const rcConfig& cfg, RecastBuild& b, std::string* error) {
    const float* verts = &g.vertices[0].x;
    const int nverts = static_cast<int>(g.vertices.size());
    const int ntris = static_cast<int>(g.triangleCount());
    // Starts as not walkable because rcMarkWalkableTriangles writes only the triangles that pass
    // the slope test; the steep ones keep this value.
    std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
    // Stored in `b` before it is filled, so that its destructor frees the field when a later step
    // fails. The stages below do the same.
    b.solid = rcAllocHeightfield();
    if (!b.solid ||
        !rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, "out of memory for the height field");
    // The slope comes from the triangle's normal, so winding matters: a floor wound clockwise seen
    // from above faces down and is not marked.
    rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts, nverts, g.indices.data(), ntris,
                            areas.data());
    // obstacles are rasterised (they block) but never walked on
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (!g.walkable[i]) areas[i] = RC_NULL_AREA;
    // The climb serves here as a merge threshold: where overlapping spans have tops within it, the
    // merged span stays walkable if either was.
    if (!rcRasterizeTriangles(&b.ctx, verts, nverts, g.indices.data(), areas.data(), ntris, *b.solid,
                              cfg.walkableClimb))
        return Fail(error, "rasterising the geometry failed");
    // This filter adds walkable spans, such as a kerb within the climb of the floor beside it,
    // while the next two remove spans at ledges and under low ceilings. It runs first so that what
    // it adds is tested by them as well.
    rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);
    return true;
}

// The height field's walkable surface, eroded by the agent's radius, into regions and their
// outlines, then polygons with a detail mesh for their heights.
bool BuildPolygons(const rcConfig& cfg, RecastBuild& b, std::string* error) {
    // Erosion must come before the regions: the polygon borders then lie where the agent's centre
    // may go, and queries can treat the agent as a point.
    b.chf = rcAllocCompactHeightfield();
    if (!b.chf ||
        !rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) ||
        !rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf))
        return Fail(error, "compacting the height field failed");
    // monotone partitioning: no distance field, a fraction of the watershed's time, and the
    // long thin polygons it can make do not matter on open game levels
    if (!rcBuildRegionsMonotone(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, "building regions failed");
    b.cset = rcAllocContourSet();
    if (!b.cset || !rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
        return Fail(error, "building contours failed");
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&b.ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh))
        return Fail(error, "building polygons failed");
    // Heights are sampled from the compact height field, so `chf` has to live until this stage is
    // done.
    b.dmesh = rcAllocPolyMeshDetail();
    if (!b.dmesh || !rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *b.dmesh))
        return Fail(error, "building the detail mesh failed");
    // A floor narrower than the agent can erode to nothing while every stage succeeds. Caught
    // here, it gets a fitting message; dtCreateNavMeshData would refuse it too, but be reported as
    // a mesh too large.
    if (b.pmesh->npolys == 0)
        return Fail(error,
                    "no walkable surface (check the agent settings and the geometry's walkable marks)");
    // Recast leaves the flags at zero, and the filter set up in FromData accepts only polygons
    // with this flag; without it no query would find any polygon.
    for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = kNavWalkFlag;
    return true;
}

// The polygons as one Detour tile's data (owned by the caller, freed with dtFree).
bool DetourData(const RecastBuild& b, const rcConfig& cfg, const NavBuildSettings& s, unsigned char** data,
                int* size, std::string* error) {
    // Zeroed, so the tile sits at grid position 0, 0 and has no off-mesh connections. The pointers
    // set below borrow from `b`, and Detour copies what they point to into `data`.
    dtNavMeshCreateParams p{};
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    p.detailMeshes = b.dmesh->meshes;
    p.detailVerts = b.dmesh->verts;
    p.detailVertsCount = b.dmesh->nverts;
    p.detailTris = b.dmesh->tris;
    p.detailTriCount = b.dmesh->ntris;
    // Detour wants these three in metres, so they come from the settings and not from the cell
    // counts in `cfg`.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, data, size)) return Fail(error, "the mesh is too large for one tile");
    return true;
}

// Levels come round again and again in one run, and a build takes tens of milliseconds: the tile
// data of the last few builds is kept, keyed by everything the build reads, so that the same
// geometry with the same settings gives the very same mesh without Recast.
class BuiltTiles {
  public:
    // Holds the whole input rather than a hash of it, so a match can never be a collision.
    struct Entry {
        NavGeometry geometry;
        NavBuildSettings settings;
        std::vector<unsigned char> data;
        int polygons = 0;
    };

    static BuiltTiles& Global() {
        static BuiltTiles tiles;
        return tiles;
    }

    // A copy of the entry built from exactly this input, or nothing.
    std::optional<Entry> Find(const NavGeometry& g, const NavBuildSettings& s) {
        // Held until the copy to return is made, since another thread's Keep or Clear could drop
        // the entry meanwhile.
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (Same(e, g, s)) return e;
        return std::nullopt;
    }

    void Keep(const NavGeometry& g, const NavBuildSettings& s, const unsigned char* data, int size, int polygons) {
        std::lock_guard lock(mutex_);
        // Drops the entry added earliest; a hit in Find does not renew an entry's place. Two
        // threads that miss on the same input may both add it, which costs a slot but changes no
        // result.
        if (entries_.size() >= kMostEntries) entries_.pop_front();
        entries_.push_back({g, s, std::vector<unsigned char>(data, data + size), polygons});
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    // Enough for every level of a game and then some; each holds one tile of a few hundred KB.
    static constexpr std::size_t kMostEntries = 16;

    template <class T>
    static bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
        // The empty test keeps memcmp from being given a null pointer. Comparing bytes tells -0.0
        // from 0.0, which at worst causes a needless rebuild.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    }

    static bool Same(const Entry& e, const NavGeometry& g, const NavBuildSettings& s) {
        // Comparing the settings as raw bytes works because the struct is all floats, without
        // padding. A member that brings padding could make equal settings differ. The vertices,
        // usually the bulk of the data, are compared last.
        return std::memcmp(&e.settings, &s, sizeof s) == 0 && SameBytes(e.geometry.walkable, g.walkable) &&
               SameBytes(e.geometry.indices, g.indices) && SameBytes(e.geometry.vertices, g.vertices);
    }

    std::mutex mutex_;
    std::deque<Entry> entries_;
};

// Recast's output for this input: from the kept builds when it was built before. `data` is owned by
// the caller (dtFree).
bool TileData(const NavGeometry& g, const NavBuildSettings& s, unsigned char** data, int* size, int* polygons,
              bool* reused, std::string* error) {
    // A hit hands out a fresh dtAlloc'd copy, because the mesh will own its bytes and write links
    // into them. `reused` is written only on this branch, so the caller must start it at false.
    if (std::optional<BuiltTiles::Entry> kept = BuiltTiles::Global().Find(g, s)) {
        *size = static_cast<int>(kept->data.size());
        *data = static_cast<unsigned char*>(dtAlloc(kept->data.size(), DT_ALLOC_PERM));
        if (!*data) return Fail(error, "out of memory for the mesh data");
        std::memcpy(*data, kept->data.data(), kept->data.size());
        *polygons = kept->polygons;
        *reused = true;
        return true;
    }
    const rcConfig cfg = ConfigFor(g, s);
    RecastBuild b;
    if (!Rasterise(g, cfg, b, error) || !BuildPolygons(cfg, b, error) || !DetourData(b, cfg, s, data, size, error))
        return false;
    *polygons = b.pmesh->npolys;
    // Kept while the bytes are still as built, before Detour links them. A failed build returns
    // earlier and is never kept.
    BuiltTiles::Global().Keep(g, s, *data, *size, *polygons);
    return true;
}

}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, as the unique_ptr needs in order to destroy it.
NavMesh::~NavMesh() = default;

const NavBuildSettings& NavMesh::settings() const {
    return impl_->settings;
}
const NavBuildStats& NavMesh::stats() const {
    return impl_->stats;
}

// Meshes already made are unaffected, since each owns its own copy of the tile.
void NavMesh::ForgetEarlierBuilds() {
    BuiltTiles::Global().Clear();
}

std::unique_ptr<NavMesh> NavMesh::FromData(unsigned char* data, int size, int polygons, const NavBuildSettings& s,
                                           std::string* error) {
    std::unique_ptr<NavMesh> nav(new NavMesh());
    Impl& m = *nav->impl_;
    m.settings = s;
    m.mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds. Until then it is still ours,
    // hence the dtFree in this branch and none in the later failure.
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail(error, "Detour refused the mesh data");
        return nullptr;
    }
    m.query = dtAllocNavMeshQuery();
    // The number is the most nodes one path search may hold.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, 2048))) {
        Fail(error, "Detour query set-up failed");
        return nullptr;
    }
    m.filter.setIncludeFlags(kNavWalkFlag);
    m.stats.polygons = polygons;
    return nav;
}

std::unique_ptr<NavMesh> NavMesh::FromTile(const std::vector<unsigned char>& tile, int polygons,
                                           const NavBuildSettings& s, std::string* error) {
    // The copy must come from dtAlloc because the mesh releases it with dtFree, and the caller's
    // vector stays untouched by linking. `polygons` is only passed on to the stats, not used to
    // read the tile.
    auto* data = static_cast<unsigned char*>(tile.empty() ? nullptr : dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        Fail(error, tile.empty() ? "an empty tile" : "out of memory for the mesh data");
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    return FromData(data, static_cast<int>(tile.size()), polygons, s, error);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& g, const NavBuildSettings& s, std::string* error,
                                       std::vector<unsigned char>* tile) {
    auto started = std::chrono::steady_clock::now();
    // The triangle count is the number of walkable marks, so the indices must be exactly three
    // times as many; 10 marks need 30 indices.
    if (g.triangleCount() == 0 || g.indices.size() != g.triangleCount() * 3) {
        Fail(error, "no walkable static geometry");
        return nullptr;
    }
    if (auto problem = GridProblem(g, s)) {
        Fail(error, *problem);
        return nullptr;
    }
    unsigned char* data = nullptr;
    int dataSize = 0, polygons = 0;
    bool reused = false;
    if (!TileData(g, s, &data, &dataSize, &polygons, &reused, error)) return nullptr;
    // Has to precede FromData, which links the bytes in place and frees them if it fails.
    if (tile) tile->assign(data, data + dataSize);

    std::unique_ptr<NavMesh> nav = FromData(data, dataSize, polygons, s, error);
    if (!nav) return nullptr;
    Impl& m = *nav->impl_;
    // Covers the whole call, including a lookup that hits. A mesh from FromTile keeps the default
    // of 0.
    m.stats.milliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
    char line[160];
    std::snprintf(line, sizeof line, "NavMesh| built %d polygons from %d triangles in %.1f ms%s",
                  m.stats.polygons, static_cast<int>(g.triangleCount()), m.stats.milliseconds,
                  reused ? " (the same geometry as an earlier build)" : "");
    Log::Info(line);
    return nav;
}

std::optional<glm::vec3> NavMesh::Nearest(const glm::vec3& point, const glm::vec3& extents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, leaving `ref` at 0 and no usable
    // point, so both are tested.
    if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, &extents.x, &impl_->filter, &ref, nearest)) ||
        !ref)
        return std::nullopt;
    return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

namespace {

// The polygons from the mesh point nearest `from` towards the one nearest `to`; n is 0 when either
// point is off the mesh. A target out of reach ends the path at the polygon closest to it.
struct PolyPath {
    static constexpr int kMax = 256;
    // Only the first `n` entries are ever written; the rest stay uninitialised.
    dtPolyRef polys[kMax];
    int n = 0;
    dtPolyRef target = 0;
    glm::vec3 start{0.0f}, end{0.0f};
};

void FindPolyPath(const NavMesh::Impl& m, const glm::vec3& from, const glm::vec3& to,
                  const glm::vec3& extents, PolyPath& out) {
    dtPolyRef a = 0;
    // The statuses can be ignored: the refs start at 0 and stay so when a search fails or finds
    // nothing, which the test below catches.
    m.query->findNearestPoly(&from.x, &extents.x, &m.filter, &a, &out.start.x);
    m.query->findNearestPoly(&to.x, &extents.x, &m.filter, &out.target, &out.end.x);
    if (!a || !out.target) return;
    // Resetting the count on failure lets callers test `n` alone.
    if (dtStatusFailed(m.query->findPath(a, out.target, &out.start.x, &out.end.x, &m.filter, out.polys,
                                         &out.n, PolyPath::kMax)))
        out.n = 0;
}

}  // namespace

bool NavMesh::Reachable(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents) const {
    PolyPath p;
    FindPolyPath(*impl_, from, to, extents, p);
    // findPath also succeeds with a partial path, so the last polygon must be the target itself.
    return p.n > 0 && p.polys[p.n - 1] == p.target;
}

std::vector<glm::vec3> NavMesh::Path(const glm::vec3& from, const glm::vec3& to,
                                     const glm::vec3& extents) const {
    const Impl& m = *impl_;
    PolyPath p;
    FindPolyPath(m, from, to, extents, p);
    if (p.n == 0) return {};
    // A* over the polygons' centres can bend round a wide polygon: a clear line goes straight.
    float hit = 0.0f;
    float normal[3];
    dtPolyRef rayPolys[PolyPath::kMax];
    int rayCount = 0;
    // Raycast sets `hit` to the fraction of the line covered before a wall, 0.5 for one halfway,
    // and to the largest float when it meets none; hence the test for more than 1. The target test
    // keeps a partial path from being answered with an end it cannot reach.
    if (dtStatusSucceed(m.query->raycast(p.polys[0], &p.start.x, &p.end.x, &m.filter, &hit, normal, rayPolys,
                                         &rayCount, PolyPath::kMax)) &&
        hit > 1.0f && p.polys[p.n - 1] == p.target)
        return {p.start, p.end};
    // A partial path stops in another polygon, so its end is moved to the point of that polygon
    // closest to the wanted one, and the last corner is a place the path really gets to.
    glm::vec3 end = p.end;
    if (p.polys[p.n - 1] != p.target)
        m.query->closestPointOnPoly(p.polys[p.n - 1], &p.end.x, &end.x, nullptr);
    constexpr int kMaxCorners = 32;
    float corners[kMaxCorners * 3];
    int count = 0;
    // Pulls a string tight through the polygons, leaving a corner only where the way bends, plus
    // the two ends.
    if (dtStatusFailed(m.query->findStraightPath(&p.start.x, &end.x, p.polys, p.n, corners, nullptr, nullptr,
                                                 &count, kMaxCorners)))
        return {};
    std::vector<glm::vec3> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return out;
}

// Appends to `out` without clearing it, so several sources can fill one list.
void NavMesh::DebugTriangles(std::vector<glm::vec3>& out) const {
    const dtNavMesh& mesh = *impl_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // A tile slot without a header is empty.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh connections are links without a surface and have no entry in detailMeshes.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // A detail triangle takes four bytes: three vertex indices, then edge flags that
                // are not needed here.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners, and higher ones its
                    // extra detail vertices. In a polygon of 4 corners, index 2 is its third
                    // corner and index 5 is detail vertex vertBase + 1.
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
}

}  // namespace engine
