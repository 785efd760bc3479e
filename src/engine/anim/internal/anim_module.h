#pragma once
// The animators in the frame loop: in the Animators phase (after the updates, tweens and timed
// routines) every enabled animator plays the frame's scaled delta.
//
//   AnimModule::Register(BehaviourRegistry::Global());   // before content loads
//   AnimModule anims;  anims.Attach(loop);
#include "engine/core/frame_loop.h"

namespace engine {

class BehaviourRegistry;

class AnimModule {
  public:
    static void Register(BehaviourRegistry& registry);

    AnimModule() = default;
    ~AnimModule() { Detach(); }
    AnimModule(const AnimModule&) = delete;
    AnimModule& operator=(const AnimModule&) = delete;

    void Attach(FrameLoop& loop);
    void Detach();

  private:
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hook_ = 0;
};

}  // namespace engine
