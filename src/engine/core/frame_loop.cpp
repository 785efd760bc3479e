/*
 * Keeps one ordered hook list per phase and drives them from RunFrame, which turns elapsed time
 * into a whole number of fixed steps. While a frame runs the lists keep their size: Add queues new
 * hooks and Remove only flags old ones. ApplyChanges settles both once the frame is over.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/time.h"

namespace engine {

const char* PhaseName(Phase phase) {
    static const char* const kNames[] = {"Input",      "FixedStep",  "Update", "Tweens",    "Animators",
                                         "Navigation", "LateUpdate", "Render", "EndOfFrame"};
    int i = static_cast<int>(phase);
    return i >= 0 && i < static_cast<int>(Phase::Count) ? kNames[i] : "?";
}

FrameLoop::HookId FrameLoop::Add(Phase phase, std::string name, Hook hook, int order) {
    HookId id = nextId_++;
    Entry entry{id, order, std::move(name), std::move(hook), false};
    // Inserting now could reallocate the list RunPhase is walking.
    if (running_) {
        added_.emplace_back(phase, std::move(entry));
        dirty_ = true;
        return id;
    }
    auto& list = phases_[static_cast<int>(phase)];
    // Lands after entries of equal order: adding order 0 to orders 0, 0, 5 puts it third.
    auto at =
        std::upper_bound(list.begin(), list.end(), order, [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, std::move(entry));
    return id;
}

void FrameLoop::Remove(HookId id) {
    // Flagged rather than erased, as a hook may remove itself while it is running; RunPhase skips
    // it from then on.
    for (auto& list : phases_)
        for (Entry& e : list)
            if (e.id == id) e.removed = true;
    for (auto& [phase, e] : added_)
        if (e.id == id) e.removed = true;
    dirty_ = true;
    if (!running_) ApplyChanges();
}

// Needs running_ already false, or Add would queue the entries again.
void FrameLoop::ApplyChanges() {
    for (auto& list : phases_) std::erase_if(list, [](const Entry& e) { return e.removed; });
    std::vector<std::pair<Phase, Entry>> added;
    added.swap(added_);
    for (auto& [phase, e] : added)
        if (!e.removed) Add(phase, std::move(e.name), std::move(e.hook), e.order);
    dirty_ = false;
}

void FrameLoop::RunPhase(Phase phase) {
    const auto& list = phases_[static_cast<int>(phase)];
    for (const Entry& e : list)
        if (!e.removed) e.hook();
}

void FrameLoop::RunFrame(float realElapsed) {
    running_ = true;
    Time::BeginFrame(realElapsed);
    Input::BeginFrame();
    RunPhase(Phase::Input);
    if (Time::paused()) {
        RunPhase(Phase::Render);
        RunPhase(Phase::EndOfFrame);
        fixedStepsLastFrame_ = 0;
        running_ = false;
        if (dirty_) ApplyChanges();
        return;
    }

    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    fixedStepsLastFrame_ = 0;
    // A hair of slack so that a frame of exactly one step is not lost to rounding.
    while (fixedAccumulator_ + 1e-7 >= step) {
        if (fixedStepsLastFrame_ == kMaxFixedStepsPerFrame) {
            // At a step of 0.02, a 0.5 s frame runs eight steps and drops the remaining 0.34.
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= step;
        ++fixedStepsLastFrame_;
        RunPhase(Phase::FixedStep);
    }
    // The slack can leave the remainder a hair below zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    for (int p = static_cast<int>(Phase::Update); p < static_cast<int>(Phase::Count); ++p)
        RunPhase(static_cast<Phase>(p));
    running_ = false;
    if (dirty_) ApplyChanges();
}

std::vector<std::string> FrameLoop::HookNames(Phase phase) const {
    std::vector<std::string> names;
    for (const Entry& e : phases_[static_cast<int>(phase)])
        if (!e.removed) names.push_back(e.name);
    return names;
}

}  // namespace engine
