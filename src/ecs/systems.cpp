/*
 * Runs the owned systems in the order they were added, with two flags that reject additions, inits
 * and passes outside the sequence Add, one Init, Run, Destroy.
 */
#include "ecs/systems.h"

#include <stdexcept>

namespace ecs {

Systems::~Systems() {
    if (!destroyed_) Destroy();
}

Systems& Systems::Add(std::unique_ptr<System> system) {
    if (initialized_ || destroyed_) throw std::logic_error("ecs: Systems::Add after Init");
    if (!system) throw std::invalid_argument("ecs: Systems::Add of an empty system");
    systems_.push_back(std::move(system));
    return *this;
}

void Systems::Init() {
    if (initialized_ || destroyed_) throw std::logic_error("ecs: Systems::Init called twice");
    initialized_ = true;
    const detail::InjectContext ctx{world_, &injections_};
    // A loop of its own, so that an init step finds the fields of later systems filled too.
    for (auto& s : systems_) s->BindFields(ctx);
    for (auto& s : systems_) s->Init();
}

void Systems::Run() {
    if (!initialized_ || destroyed_) throw std::logic_error("ecs: Systems::Run outside Init and Destroy");
    if (!observer_) {
        for (auto& s : systems_) s->Run();
        return;
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        observer_->OnEntryRun(static_cast<int>(i));
        systems_[i]->Run();
    }
}

void Systems::Destroy() {
    if (destroyed_) return;
    // Set before the steps run, so a destroy step that calls Destroy again returns at once.
    destroyed_ = true;
    if (initialized_)
        for (auto& s : systems_) s->Destroy();
    systems_.clear();
}

}  // namespace ecs
