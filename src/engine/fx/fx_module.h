#pragma once
// The effects in the frame loop: tweens and timed routines advance in the Tweens phase (after the
// updates, before the animators); particles and explosion fragments simulate at the start of the
// Render phase, before anything is drawn. Every drawn frame gets the particles as billboards and the
// fragments as their renderers' meshes (CollectDraws, a draw source while attached).
//
//   FxModule::Register(BehaviourRegistry::Global());   // before content loads
//   FxModule fx;  fx.Attach(loop);
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/fx/internal/fx_draw.h"

namespace engine {

class BehaviourRegistry;
struct DrawList;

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
    // The effects' draws for the renderer. A fragment is drawn as its source's mesh renderer would
    // draw it (shrinking as it fades, since the scene is drawn opaque); a source without one is not.
    void CollectDraws(DrawList& out);

  private:
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hooks_[2] = {0, 0};
    int drawSource_ = 0;
    std::vector<ParticleDraw> particles_;
    std::vector<FragmentDraw> fragments_;
};

}  // namespace engine
