/*
 * Keeps delayed calls and started routines in two lists that Advance walks by index, calls first
 * and routines after. Cancelling, stopping and the object notifications only mark entries dead;
 * Advance erases them after both walks, so user code may cancel or start things from inside a call
 * or a routine step. Each entry stores its owner and the owner's object as raw pointers, which are
 * compared here but not followed.
 */
#include "engine/fx/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/fx/internal/object_watch.h"
#include "engine/scene/game_object.h"

namespace engine {

Scheduler& Scheduler::Global() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::Invoke(Behaviour& owner, std::string_view name, float delay, std::function<void()> call) {
    if (owner.gameObject()) ObjectWatch::On(*owner.gameObject());
    // The negated test turns NaN into 0 along with negative delays. With a delay of 1 at time 2.0
    // the call is due at 3.0.
    if (!(delay >= 0)) delay = 0;
    calls_.push_back({&owner, owner.gameObject(), std::string(name), Time::time() + delay, std::move(call)});
}

void Scheduler::CancelInvoke(Behaviour& owner, std::string_view name) {
    for (Call& c : calls_)
        if (c.owner == &owner && c.name == name) c.dead = true;
}

void Scheduler::CancelInvoke(Behaviour& owner) {
    for (Call& c : calls_)
        if (c.owner == &owner) c.dead = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.dead && c.owner == &owner && c.name == name; });
}

void Scheduler::Finish(Routine& routine) {
    if (auto error = routine.error()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine| stopped by an error: ") + e.what());
        } catch (...) {
            Log::Error("Routine| stopped by an error");
        }
    }
}

RoutineId Scheduler::StartRoutine(Behaviour& owner, Routine routine) {
    if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        Log::Warning("Routine| not started: its owner's object is inactive");
        return 0;
    }
    // The first step runs before the routine is listed, so one that ends without waiting never
    // takes an id. Ids start at 1, leaving 0 to mean that nothing is running.
    routine.Resume();
    if (routine.done()) {
        Finish(routine);
        return 0;
    }
    ObjectWatch::On(*owner.gameObject());
    RoutineId id = nextId_++;
    routines_.push_back({id, &owner, owner.gameObject(), std::move(routine)});
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    for (Running& r : routines_)
        if (r.id == id) r.dead = true;
}

void Scheduler::StopRoutines(Behaviour& owner) {
    for (Running& r : routines_)
        if (r.owner == &owner) r.dead = true;
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const Running& r) { return r.id == id && !r.dead; });
}

void Scheduler::ObjectDeactivated(const GameObject& object) {
    for (Running& r : routines_)
        if (r.object == &object) r.dead = true;
}

void Scheduler::ObjectDestroyed(const GameObject& object) {
    ObjectDeactivated(object);
    for (Call& c : calls_)
        if (c.object == &object) c.dead = true;
}

void Scheduler::Advance() {
    // A nested Advance would erase entries while the outer loops still index them.
    if (advancing_) return;
    advancing_ = true;
    const double now = Time::time() + 1e-6;  // ten frames of 0.1 s make a second
    // By index over what existed when the step began: calls and routines started now wait a frame.
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].dead || calls_[i].due > now) continue;
        // Marked before it runs, so IsInvoking no longer counts it inside the call, which can
        // queue the same name again. The function is moved out because a push_back may relocate
        // calls_ while it executes.
        calls_[i].dead = true;
        auto call = std::move(calls_[i].call);
        call();  // may add calls: calls_[i] is not touched after this
    }
    const std::size_t routineCount = routines_.size();
    for (std::size_t i = 0; i < routineCount; ++i) {
        if (routines_[i].dead || !routines_[i].routine.Ready()) continue;
        // Through a copy of the handle: a step that starts routines may move routines_.
        Routine::Handle h = routines_[i].routine.handle();
        // The coroutine frame stays put when routines_ grows, as only its handle moves. It also
        // outlives a stop made during this step, since the entry is merely marked until the
        // erasure below.
        h.resume();
    }
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
    std::erase_if(routines_, [this](Running& r) {
        if (r.dead) return true;
        if (!r.routine.done()) return false;
        Finish(r.routine);
        return true;
    });
    advancing_ = false;
}

std::size_t Scheduler::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; }) +
        std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.dead; }));
}

void Scheduler::Clear() {
    for (Call& c : calls_) c.dead = true;
    for (Running& r : routines_) r.dead = true;
    // During Advance the entries must keep their places: clearing would destroy the coroutine
    // being resumed and leave the saved counts past the end.
    if (!advancing_) {
        calls_.clear();
        routines_.clear();
    }
}

}  // namespace engine
