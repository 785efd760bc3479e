/*
 * Keeps registered agents, walkable statics and scene settings, and turns them into a mesh and a
 * crowd on demand. Adding or removing a static or a settings object only sets dirty_; the next
 * crowd() or mesh() call runs Rebuild, which empties the agents' handles, looks for a matching
 * bake, builds a mesh if there is none, and joins the agents again. Update copies object state
 * into the crowd, steps it, then writes poses back, using the pose version in each handle to tell
 * its own writes from moves made elsewhere.
 */
#include "engine/nav/nav_module.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/debug_check.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/graphics.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
NavModule* g_current = nullptr;
// Farther than this from its agent, an object moved by others has jumped rather than stepped.
constexpr float kSlideLimit = 0.5f;

// The scene's baked mesh when it matches what the scene gives now (see nav_bake.h); otherwise nothing,
// saying why when a file is there. A level's load says which file served; its load checks stay quiet.
std::unique_ptr<NavMesh> BakedMesh(const NavInput& in, const Scene* scene, bool sayWhichServed = true) {
    if (!scene || scene->file().empty()) return nullptr;
    const std::filesystem::path file = NavBakeFileOf(scene->file());
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    std::string error;
    std::optional<NavBake> bake = ReadNavBake(file, &error);
    // A stale bake is handled like a failed read: the text in error keeps the tile from being
    // loaded.
    if (bake && bake->hash != NavInputHash(in))
        error = file.string() + ": baked from other geometry or settings than the scene has now";
    std::unique_ptr<NavMesh> mesh;
    // bake is dereferenced only while error is empty, so ReadNavBake has to fill error whenever it
    // returns nothing.
    if (error.empty()) mesh = NavMesh::FromTile(bake->tile, bake->polygons, in.settings, &error);
    if (!mesh) {
        Log::Warning("NavMesh| " + error + "; building the mesh anew (re-bake with echo-army bake-nav)");
        return nullptr;
    }
    if (sayWhichServed)
        Log::Info("NavMesh| " + std::to_string(bake->polygons) + " polygons baked in " + file.string());
    return mesh;
}

// Keeps the order of the remaining entries, which matters because Rebuild takes the front static
// and the front settings. An item that is not listed changes nothing.
template <class T>
void Unlist(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}
}  // namespace

void NavModule::Register(BehaviourRegistry& r) {
    // Metres, seconds and degrees: far beyond any level, and finite for Recast and Detour.
    constexpr Range<float> kBody{0.0f, 100.0f}, kSpeed{0.0f, 1e3f}, kDistance{0.0f, 1e4f};
    r.Add<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed, kSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration, Range(0.0f, 1e4f))
        .Field("angularSpeed", &NavMeshAgent::angularSpeed, Range(0.0f, 1e5f))
        .Field("radius", &NavMeshAgent::radius, kBody)
        .Field("height", &NavMeshAgent::height, kBody)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, kDistance)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
    r.Add<NavMeshStatic>("NavMeshStatic")
        .Field("walkable", &NavMeshStatic::walkable)
        .Field("center", &NavMeshStatic::center, Range(-1e5f, 1e5f))
        .Field("size", &NavMeshStatic::size, kDistance);
    r.Add<NavMeshBuildSettings>("NavMeshBuildSettings")
        .Field("agentRadius", &NavMeshBuildSettings::agentRadius, kBody)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight, kBody)
        .Field("agentClimb", &NavMeshBuildSettings::agentClimb, kBody)
        .Field("agentSlope", &NavMeshBuildSettings::agentSlope, Range(0.0f, 90.0f));
}

// Returns nothing both on success and when the section is absent. Keys left out keep the values
// out came in with, and out is written only after every check has passed, so an error leaves it as
// it was.
std::optional<std::string> NavModule::ReadSettings(const ProjectSettings& project, NavBuildSettings& out) {
    const nlohmann::json& raw = project.raw();
    if (!raw.contains("navigation")) return std::nullopt;
    const nlohmann::json& n = raw["navigation"];
    if (!n.is_object()) return "navigation: expected an object";
    NavBuildSettings s = out;
    // The pointers lead into the local copy s, not into out.
    const std::pair<const char*, float*> fields[] = {
        {"agentRadius", &s.agentRadius},  {"agentHeight", &s.agentHeight}, {"agentClimb", &s.agentMaxClimb},
        {"agentSlope", &s.agentMaxSlope}, {"cellSize", &s.cellSize},       {"cellHeight", &s.cellHeight}};
    for (auto it = n.begin(); it != n.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        auto f = std::find_if(std::begin(fields), std::end(fields),
                              [&key](const auto& e) { return key == e.first; });
        if (f == std::end(fields)) return "navigation: unknown setting \"" + key + "\"";
        if (!value.is_number() || value.get<float>() < 0.0f)
            return "navigation." + key + ": expected a number of at least 0";
        *f->second = value.get<float>();
    }
    // The loop accepts 0 for every field, so {"cellSize": 0} gets through it and is turned down
    // here.
    if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f)
        return "navigation: cellSize and cellHeight must be above 0";
    out = s;
    return std::nullopt;
}

NavModule::NavModule(const NavBuildSettings& settings) : settings_(settings), previous_(g_current) {
    g_current = this;
}

NavModule::~NavModule() {
    // The loop hook and the draw source both capture this, so they go before anything else.
    Detach();
    // Agents can outlive the module; an empty handle keeps them from using an id of the crowd that
    // dies with it.
    for (NavMeshAgent* a : agents_) a->handle = NavMeshAgent::Handle{};
    // Current() is a stack: one that goes before a later one would leave that one pointing here.
    if (kDebugChecks && g_current != this)
        FailCheck("NavModule| destroyed while a later one is alive; they must go in reverse order");
    if (g_current == this) g_current = previous_;
}

NavModule* NavModule::Current() {
    return g_current;
}

// Detaching first lets a second call move the module to another loop without leaving two hooks.
// The loop must outlive the attachment, since Detach calls back into it.
void NavModule::Attach(FrameLoop& loop) {
    Detach();
    loop_ = &loop;
    hook_ = loop.Add(Phase::Navigation, "navigation", [this] { Update(Time::deltaTime()); });
    // The source stays registered while the view is off; the flag is read at each draw, so the
    // view can be switched at run time.
    drawSource_ = Graphics::AddSource("navigation debug view", [this](DrawList& list) {
        if (Graphics::debugNav()) CollectDraws(list);
    });
}

// loop_ doubles as the attached flag: hook_ and drawSource_ mean something only while it is set,
// and a second call does nothing.
void NavModule::Detach() {
    if (!loop_) return;
    loop_->Remove(hook_);
    Graphics::RemoveSource(drawSource_);
    loop_ = nullptr;
}

std::unique_ptr<NavMesh> NavModule::BuildSceneMesh(const Scene& scene, const NavBuildSettings& settings,
                                                   std::string* error) {
    const NavInput in = NavInputOfScene(scene, settings);
    if (in.geometry.indices.empty()) {
        if (error) *error = "the scene has no NavMeshStatic geometry";
        return nullptr;
    }
    // Trouble with a bake is logged as a warning and does not reach error, since a build still
    // follows.
    if (auto baked = BakedMesh(in, &scene, false)) return baked;
    return NavMesh::Build(in.geometry, in.settings, error);
}

// The order matters. Handles are emptied first because their ids belong to the old crowd, and the
// crowd goes before the mesh it was made on. dirty_ is cleared up front, so a scene without
// statics or a failed build leaves both pointers null and is not tried again until something
// registers or leaves.
void NavModule::Rebuild() {
    dirty_ = false;
    reportedNoMesh_ = false;
    for (NavMeshAgent* a : agents_) a->handle = NavMeshAgent::Handle{};
    crowd_.reset();
    mesh_.reset();
    if (statics_.empty()) return;
    // With several settings objects, the one registered first counts; the next takes over once
    // that one is removed.
    const NavInput in = NavInputOf({statics_.begin(), statics_.end()},
                                   sceneSettings_.empty() ? nullptr : sceneSettings_.front(), settings_);
    // The first static's scene decides which bake file is looked up.
    mesh_ = BakedMesh(in, statics_.front()->gameObject()->scene());
    if (!mesh_) mesh_ = NavMesh::Build(in.geometry, in.settings);
    if (!mesh_) return;
    crowd_ = std::make_unique<NavCrowd>(*mesh_);
    for (NavMeshAgent* a : agents_) Join(*a);
}

// Without a crowd the handle stays empty and Update passes the agent by; the error is logged once
// until the next Rebuild. Otherwise the stored parameters and pose version match what the crowd
// was just given, so the next Update sees no change.
void NavModule::Join(NavMeshAgent& a) {
    if (!crowd_) {
        if (!reportedNoMesh_) Log::Error("NavMeshAgent| the scene has no navigation mesh; agents stay put");
        reportedNoMesh_ = true;
        return;
    }
    Transform* t = a.transform();
    a.handle.params = a.Params();
    a.handle.id = crowd_->Add(t->position(), t->rotation(), a.handle.params);
    a.handle.poseVersion = t->poseVersion();
    if (a.isStopped()) crowd_->SetStopped(a.handle.id, true);
}

// May rebuild, which replaces the crowd and all agent ids, so a pointer kept from an earlier call
// can dangle.
NavCrowd* NavModule::crowd() {
    if (dirty_) Rebuild();
    return crowd_.get();
}

const NavMesh* NavModule::mesh() {
    if (dirty_) Rebuild();
    return mesh_.get();
}

void NavModule::Update(float dt) {
    NavCrowd* c = crowd();
    if (!c) return;
    for (NavMeshAgent* a : agents_) {
        if (!a->handle.id) continue;
        Transform* t = a->transform();
        NavAgentParams p = a->Params();
        // A bytewise comparison is enough here: a difference in bytes alone costs one redundant
        // SetParams.
        if (std::memcmp(&p, &a->handle.params, sizeof p) != 0) {
            c->SetParams(a->handle.id, p);
            a->handle.params = p;
        }
        // moved by someone else: a step (root motion) slides the agent along the mesh and keeps
        // its path; a jump (a spawn, a tween) puts it where its object is
        const unsigned version = t->poseVersion();
        if (version != a->handle.poseVersion) {
            a->handle.poseVersion = version;
            const glm::vec3 offset = t->position() - c->Position(a->handle.id);
            const float distance = glm::length(offset);
            // For an agent on the mesh, an offset of 0.8 warps, 0.3 slides, and 0.00005 is ignored
            // as rounding noise. An agent off the mesh warps whatever the distance, which gives it
            // a new chance to land on it.
            if (distance > kSlideLimit || !c->IsOnMesh(a->handle.id)) c->Warp(a->handle.id, t->position());
            else if (distance > 1e-4f) c->Move(a->handle.id, offset, false);
        }
        c->SetRotation(a->handle.id, t->rotation());
    }
    c->Update(dt);
    // Results are read in a second pass, after the single step for the whole crowd. Agents off the
    // mesh keep the pose their object has.
    for (NavMeshAgent* a : agents_) {
        if (!a->handle.id || !c->IsOnMesh(a->handle.id)) continue;
        Transform* t = a->transform();
        glm::vec3 p = c->Position(a->handle.id);
        if (p != t->position()) t->SetPosition(p);
        // A parked agent's object keeps its own rotation, as does one with updateRotation off.
        if (a->updateRotation && !c->IsParked(a->handle.id)) {
            glm::quat r = c->Rotation(a->handle.id);
            if (r != t->rotation()) t->SetRotation(r);
        }
        // Taken after the writes above; otherwise the next Update would mistake them for a move by
        // someone else.
        a->handle.poseVersion = t->poseVersion();
    }
}

void NavModule::DebugGeometry(std::vector<glm::vec3>& triangles, std::vector<glm::vec3>& lines) {
    // mesh() comes first because it may rebuild and replace crowd_, which the next line reads
    // directly.
    if (const NavMesh* m = mesh()) m->DebugTriangles(triangles);
    if (crowd_) crowd_->DebugPaths(lines);
}

void NavModule::CollectDraws(DrawList& out) {
    // The buffers are members so that their capacity is reused from frame to frame.
    debugTriangles_.clear();
    debugPaths_.clear();
    DebugGeometry(debugTriangles_, debugPaths_);
    // Lifted a little so the ground does not hide the mesh's edges.
    const glm::vec3 lift(0.0f, 0.04f, 0.0f);
    const glm::vec4 edge(0.1f, 0.8f, 1.0f, 0.8f), path(1.0f, 0.9f, 0.1f, 1.0f);
    // Stepping by three with i + 2 in range leaves out an incomplete triangle: six points give i =
    // 0 and 3, hence six lines.
    for (std::size_t i = 0; i + 2 < debugTriangles_.size(); i += 3) {
        const glm::vec3 a = debugTriangles_[i] + lift, b = debugTriangles_[i + 1] + lift,
                        c = debugTriangles_[i + 2] + lift;
        out.lines.push_back({a, b, edge});
        out.lines.push_back({b, c, edge});
        out.lines.push_back({c, a, edge});
    }
    // Paths get twice the lift, 0.08 against 0.04, so they lie above the mesh edges.
    for (std::size_t i = 0; i + 1 < debugPaths_.size(); i += 2)
        out.lines.push_back({debugPaths_[i] + lift * 2.0f, debugPaths_[i + 1] + lift * 2.0f, path});
}

void NavModule::Add(NavMeshAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) != agents_.end()) return;
    agents_.push_back(&a);
    // While a rebuild is due, joining is left to Rebuild, which takes in every listed agent.
    if (!dirty_) Join(a);
}

void NavModule::Remove(NavMeshAgent& a) {
    // This must precede the handle reset, which loses the id. It also holds while dirty_ is set,
    // as the old crowd and its ids last until Rebuild.
    if (crowd_ && a.handle.id) crowd_->Remove(a.handle.id);
    a.handle = NavMeshAgent::Handle{};
    Unlist(agents_, &a);
}

// Only marks the mesh as due, so registering a whole level's statics costs one build rather than
// one each.
void NavModule::Add(NavMeshStatic& s) {
    statics_.push_back(&s);
    dirty_ = true;
}
void NavModule::Remove(NavMeshStatic& s) {
    Unlist(statics_, &s);
    dirty_ = true;
}
void NavModule::Add(NavMeshBuildSettings& s) {
    sceneSettings_.push_back(&s);
    dirty_ = true;
}
void NavModule::Remove(NavMeshBuildSettings& s) {
    Unlist(sceneSettings_, &s);
    dirty_ = true;
}

}  // namespace engine
