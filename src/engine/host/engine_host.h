#pragma once
// The engine of a run: the frame loop and every module on it (UI, physics, scenes, effects,
// animators, navigation, cameras and, when asked for, the renderer), each hooked into the loop in
// the order of the frame (see frame_loop.h), and the sound, which plays beside the loop. The app,
// the benchmarks and the tests build their engine here, so that they all run the same frame.
//
//   EngineHost::Register(registry);                      // before content loads
//   EngineSettings settings;
//   if (auto error = EngineHost::ReadSettings(content.project(), settings)) ...;
//   EngineHost host(content.SceneBuilder(), &registry, settings);
//   host.StartGraphics(options, &notice);                // or not: nothing is drawn (benchmarks, tests)
//   host.audio().Start(sounds);                          // or not: silent
//   host.scenes().LoadNow("lvl0");
//   host.RunFrame(dt);
//
// The physics, navigation and scene modules are the ones their behaviours find through Current()
// while the host lives. Its scene is torn down first when it goes, while every module still exists.
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/internal/anim_module.h"
#include "engine/audio/audio_module.h"
#include "engine/camera/internal/camera_module.h"
#include "engine/core/frame_loop.h"
#include "engine/fx/fx_module.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/physics_module.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"

namespace engine {

class BehaviourRegistry;
class ProjectSettings;

// What the modules take from the project settings.
struct EngineSettings {
    PhysicsSettings physics;
    NavBuildSettings navigation;
};

class EngineHost {
  public:
    // Every behaviour type of the engine's modules, for data files.
    static void Register(BehaviourRegistry& registry);
    // The modules' sections of the project settings ("physics", "navigation"); an error names the
    // bad entry and leaves `out` untouched.
    static std::optional<std::string> ReadSettings(const ProjectSettings& project, EngineSettings& out);

    EngineHost(SceneManager::Builder scenes, const BehaviourRegistry* registry,
               const EngineSettings& settings = {});
    ~EngineHost() = default;
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // Opens the window and its renderer (with no display it goes headless, saying so in `notice`).
    // A host that never starts them draws nothing.
    void StartGraphics(const RenderOptions& options, std::string* notice);

    FrameLoop& loop() { return loop_; }
    SceneManager& scenes() { return scenes_; }
    UiModule& ui() { return ui_; }
    PhysicsModule& physics() { return physics_; }
    NavModule& navigation() { return navigation_; }
    // Silent until started.
    AudioModule& audio() { return audio_; }
    // Null until StartGraphics.
    Graphics* graphics() { return graphics_.get(); }

    // One frame that took realElapsed seconds of wall time.
    void RunFrame(float realElapsed) { loop_.RunFrame(realElapsed); }

  private:
    // The loop first, so that it outlives every module's hooks.
    FrameLoop loop_;
    UiModule ui_;
    PhysicsModule physics_;
    FxModule fx_;
    AnimModule anims_;
    NavModule navigation_;
    CameraModule cameras_;
    std::unique_ptr<Graphics> graphics_;
    AudioModule audio_;
    // Last, so that it goes first: the scene's teardown still reaches every module.
    SceneManager scenes_;
};

}  // namespace engine
