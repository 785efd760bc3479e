#include "engine/fx/fx_module.h"

#include "engine/core/time.h"
#include "engine/fx/scheduler.h"
#include "engine/fx/tweens.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {

void FxModule::Register(BehaviourRegistry& /*registry*/) {}

void FxModule::Attach(FrameLoop& loop) {
    Detach();
    loop_ = &loop;
    hooks_[0] = loop.Add(Phase::Tweens, "tweens and routines", [] { AdvanceTimers(Time::deltaTime()); });
    hooks_[1] = loop.Add(
        Phase::Render, "particles", [] { Simulate(Time::deltaTime()); }, kSimulateOrder);
}

void FxModule::Detach() {
    if (!loop_) return;
    for (auto id : hooks_) loop_->Remove(id);
    loop_ = nullptr;
}

void FxModule::AdvanceTimers(float dt) {
    Tweens::Global().Advance(dt);
    Scheduler::Global().Advance();
}

void FxModule::Simulate(float /*dt*/) {}

}  // namespace engine
