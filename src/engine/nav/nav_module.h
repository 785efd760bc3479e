#pragma once
// Navigation in the frame loop. The scene's mesh is built from its NavMeshStatic objects the
// first time anything needs it after they changed (the first frame of a scene, normally); each
// frame's navigation phase then steps the crowd and moves the agents' objects. With the navigation
// debug view asked for (--debug-nav), drawn frames show the mesh's edges and the agents' paths
// (CollectDraws, a draw source while attached).
//
//   NavModule::Register(BehaviourRegistry::Global());
//   NavBuildSettings settings;  NavModule::ReadSettings(content.project(), settings);
//   NavModule nav(settings);  nav.Attach(loop);
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class BehaviourRegistry;
struct DrawList;
class NavMeshAgent;
class NavMeshBuildSettings;
class NavMeshStatic;
class ProjectSettings;
class Scene;

class NavModule {
  public:
    static void Register(BehaviourRegistry& registry);
    // The "navigation" section of the project settings: {"agentRadius": 0.5, "agentHeight": 2,
    // "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.2, "cellHeight": 0.1}.
    static std::optional<std::string> ReadSettings(const ProjectSettings& project, NavBuildSettings& out);

    // The mesh a scene would get from its objects as they stand (a scene built but not started, for
    // the load checks): its baked one while it matches, else built; null, with the cause, when it has
    // no walkable geometry.
    static std::unique_ptr<NavMesh> BuildSceneMesh(const Scene& scene, const NavBuildSettings& settings,
                                                   std::string* error = nullptr);

    explicit NavModule(const NavBuildSettings& settings = {});
    ~NavModule();
    NavModule(const NavModule&) = delete;
    NavModule& operator=(const NavModule&) = delete;

    // The module agents join (the most recent one alive; the engine host's in a run). Modules go
    // in the reverse order of their making, which the debug checks hold.
    static NavModule* Current();

    void Attach(FrameLoop& loop);
    void Detach();
    // The navigation phase's work.
    void Update(float dt);

    // The crowd on the current mesh (built now if it is due); nullptr when the scene has none.
    NavCrowd* crowd();
    const NavMesh* mesh();
    // The mesh as it is, never built on the spot: tools that only look must not move the build.
    const NavMesh* builtMesh() const { return dirty_ ? nullptr : mesh_.get(); }
    // The mesh surface (three points a triangle) and the agents' path segments (two points each).
    void DebugGeometry(std::vector<glm::vec3>& triangles, std::vector<glm::vec3>& lines);
    // The debug view's lines for the renderer: every triangle's edges, then the paths.
    void CollectDraws(DrawList& out);

    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Add(NavMeshStatic& s);
    void Remove(NavMeshStatic& s);
    void Add(NavMeshBuildSettings& s);
    void Remove(NavMeshBuildSettings& s);

  private:
    void Rebuild();
    void Join(NavMeshAgent& a);

    NavBuildSettings settings_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshStatic*> statics_;
    std::vector<NavMeshBuildSettings*> sceneSettings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    bool dirty_ = false;
    bool reportedNoMesh_ = false;
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hook_ = 0;
    int drawSource_ = 0;
    std::vector<glm::vec3> debugTriangles_, debugPaths_;
    NavModule* previous_ = nullptr;
};

}  // namespace engine
