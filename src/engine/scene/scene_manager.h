#pragma once
// Owns the current scene and drives it from the frame loop. Scene loads requested during a frame
// happen at its end: the new scene is built first (if it fails to build, the old one stays and the
// problems are logged), then the old one is torn down (OnDisable/OnDestroy), then the new one gets
// its creation callbacks (Awake/OnEnable) at once and its Start callbacks in its first frame, after
// the input and before the physics steps: what the scene sets up at start (the game's world, the
// owners of trigger volumes) is there for the first step's trigger calls, so a volume that holds a
// collider from the first frame on tells whoever it belongs to. Objects made later start before
// their first Update, as before.
//
//   SceneManager scenes(builder);         // builder: content (Content::SceneBuilder()) or a test lambda
//   scenes.Attach(loop);                  // Update, Tweens (routines), LateUpdate, EndOfFrame hooks
//   scenes.LoadNow("tutor0");             // the first scene, before the first frame
//   SceneManager::Current()->LoadScene("lvl3");   // from game code, during a frame
#include <functional>
#include <memory>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/scene/load_error.h"
#include "engine/scene/scene.h"

namespace engine {

class SceneManager {
  public:
    // Fills `scene` (an empty scene with a batch open) with the scene of that name; false, with the
    // problems in `errors`, when it cannot.
    using Builder = std::function<bool(const std::string& name, Scene& scene, LoadErrors& errors)>;

    explicit SceneManager(Builder builder, const BehaviourRegistry* registry = nullptr);
    ~SceneManager();  // tears the scene down
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager of the running program (the most recent one alive; the engine host's in a run).
    // Managers go in the reverse order of their making, which the debug checks hold.
    static SceneManager* Current();

    void Attach(FrameLoop& loop);
    void Detach();

    // Requests a load at the end of this frame; the last request of a frame wins.
    void LoadScene(std::string name);
    // Loads at once (before the first frame, or from tests). False, with errors logged, on failure;
    // the current scene then stays.
    bool LoadNow(const std::string& name);
    const std::string& pendingLoad() const { return pending_; }
    // Called after a requested load (LoadScene) failed, with the scene that stays current: the
    // game's flow can move on instead of leaving the player in a scene that waits for the load. One
    // handler at a time; an empty one removes it.
    using FailedLoadHandler = std::function<void(const std::string& name)>;
    void SetFailedLoadHandler(FailedLoadHandler handler) { onFailedLoad_ = std::move(handler); }

    Scene* scene() const { return scene_.get(); }
    // Scene load attempts that failed (for exit codes and tests).
    int failedLoads() const { return failedLoads_; }

    // The phases' work, for drivers without a FrameLoop (Update starts a fresh scene too).
    void StartFreshScene();
    void Update();
    void RunRoutines();
    void LateUpdate();
    void EndOfFrame();

  private:
    Builder builder_;
    const BehaviourRegistry* registry_;
    std::unique_ptr<Scene> scene_;
    std::string pending_;
    bool hasPending_ = false;
    bool fresh_ = false;  // loaded, its Start callbacks not run yet
    int failedLoads_ = 0;
    FailedLoadHandler onFailedLoad_;
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hooks_[4] = {0, 0, 0, 0};
    // Last of the input phase, before the fixed steps.
    static constexpr int kFirstStartsOrder = 1 << 20;
    SceneManager* previous_ = nullptr;
};

}  // namespace engine
