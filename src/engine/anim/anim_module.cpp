#include "engine/anim/internal/anim_module.h"

#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/core/time.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {

namespace {
// A controller that cannot be read refuses the scene or template naming it, rather than leaving a
// figure that never moves.
std::string ControllerLoads(const std::string& name) {
    std::string error;
    if (ControllerLibrary::Global().Get(name, &error)) return "";
    return "animator controller \"" + name + "\": " + error;
}
}  // namespace

void AnimModule::Register(BehaviourRegistry& r) {
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller, &ControllerLoads)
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
