#pragma once
// The effects in the frame loop: tweens and timed routines advance in the Tweens phase (after the
// updates, before the animators); particles and explosion fragments simulate at the start of the
// Render phase, before anything is drawn.
//
//   FxModule::Register(BehaviourRegistry::Global());   // before content loads
//   FxModule fx;  fx.Attach(loop);
#include "engine/core/frame_loop.h"

namespace engine {

class BehaviourRegistry;

class FxModule {
  public:
    static constexpr int kSimulateOrder = -100;  // before the render hook (0)

    static void Register(BehaviourRegistry& registry);

    FxModule() = default;
    ~FxModule() { Detach(); }
    FxModule(const FxModule&) = delete;
    FxModule& operator=(const FxModule&) = delete;

    void Attach(FrameLoop& loop);
    void Detach();

    // The phases' work, for drivers without a FrameLoop.
    static void AdvanceTimers(float dt);
    static void Simulate(float dt);

  private:
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hooks_[2] = {0, 0};
};

}  // namespace engine
