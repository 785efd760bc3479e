#include "engine/anim/anim_module.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {

void AnimModule::Register(BehaviourRegistry& r) {
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

void AnimModule::Attach(FrameLoop& loop) {
    Detach();
    loop_ = &loop;
    hook_ = loop.Add(Phase::Animators, "animators", [] { Animator::AdvanceAll(Time::deltaTime()); });
}

void AnimModule::Detach() {
    if (!loop_) return;
    loop_->Remove(hook_);
    loop_ = nullptr;
}

}  // namespace engine
