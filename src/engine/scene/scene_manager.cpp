/*
 * Runs one scene at a time through frame-loop hooks and swaps it for another on request. LoadScene
 * just records a name; EndOfFrame later passes it to LoadNow, which builds the replacement and
 * installs it in scene_. LoadNow sets fresh_, and whichever of StartFreshScene and Update comes
 * first clears it and runs the starts.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/debug_check.h"
#include "engine/core/log.h"

namespace engine {
namespace {
SceneManager* g_manager = nullptr;
}

SceneManager::SceneManager(Builder builder, const BehaviourRegistry* registry)
    : builder_(std::move(builder)), registry_(registry), previous_(g_manager) {
    g_manager = this;
}

SceneManager::~SceneManager() {
    // The hooks capture this, so they leave the loop before the members they use are destroyed.
    Detach();
    if (scene_) scene_->Teardown();
    scene_.reset();
    // Current() is a stack: one that goes before a later one would leave that one pointing here.
    if (kDebugChecks && g_manager != this)
        FailCheck("SceneManager| destroyed while a later one is alive; they must go in reverse order");
    if (g_manager == this) g_manager = previous_;
}

SceneManager* SceneManager::Current() {
    return g_manager;
}

void SceneManager::Attach(FrameLoop& loop) {
    // Attaching again first removes the earlier hooks, so no phase runs twice per frame.
    Detach();
    loop_ = &loop;
    hooks_[3] = loop.Add(
        Phase::Input, "scene.first_starts", [this] { StartFreshScene(); }, kFirstStartsOrder);
    hooks_[0] = loop.Add(Phase::Update, "scene.update", [this] { Update(); });
    hooks_[1] = loop.Add(Phase::LateUpdate, "scene.late_update", [this] { LateUpdate(); });
    // Last of the frame: other modules' end-of-frame work sees the scene that ran this frame.
    hooks_[2] = loop.Add(
        Phase::EndOfFrame, "scene.end_of_frame", [this] { EndOfFrame(); }, 1000);
}

void SceneManager::Detach() {
    if (!loop_) return;
    for (auto id : hooks_) loop_->Remove(id);
    loop_ = nullptr;
}

void SceneManager::LoadScene(std::string name) {
    pending_ = std::move(name);
    // A separate flag lets even an empty name count as a request.
    hasPending_ = true;
}

bool SceneManager::LoadNow(const std::string& name) {
    auto next = std::make_unique<Scene>(name, registry_);
    next->BeginBatch();
    LoadErrors errors;
    bool ok = builder_ && builder_(name, *next, errors);
    if (!ok) {
        ++failedLoads_;
        Log::Error("Scene| cannot load scene \"" + name + "\"");
        for (const LoadError& e : errors) Log::Error("Scene| " + e.ToString());
        // The half-built scene goes without callbacks: nothing in it was awoken.
        return false;
    }
    if (scene_) scene_->Teardown();
    scene_ = std::move(next);
    // Set before EndBatch, so that Awake and OnEnable find the new scene through Scene::Current(),
    // not the one just torn down.
    Scene::SetCurrent(scene_.get());
    scene_->EndBatch();
    fresh_ = true;
    return true;
}

void SceneManager::StartFreshScene() {
    if (!scene_ || !fresh_) return;
    fresh_ = false;
    scene_->RunStarts();
}

void SceneManager::Update() {
    if (!scene_) return;
    fresh_ = false;
    scene_->RunStarts();
    scene_->RunUpdate();
}

void SceneManager::RunRoutines() {
    if (scene_) scene_->RunRoutines();
}

void SceneManager::LateUpdate() {
    if (scene_) scene_->RunLateUpdate();
}

void SceneManager::EndOfFrame() {
    if (scene_) scene_->EndOfFrame();
    if (hasPending_) {
        // The request is cleared before loading: if "a" is loading and an Awake in it calls
        // LoadScene("b"), "b" stays pending for the next EndOfFrame instead of being wiped
        // afterwards.
        hasPending_ = false;
        std::string name = std::move(pending_);
        pending_.clear();
        if (!LoadNow(name) && onFailedLoad_) onFailedLoad_(name);
    }
}

}  // namespace engine
