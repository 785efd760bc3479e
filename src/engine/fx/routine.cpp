/*
 * Turns a coroutine's waits into wake fields that Ready tests against game time or frame count,
 * with one Routine owning each frame.
 */
#include "engine/fx/routine.h"

#include "engine/core/time.h"

namespace engine {

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wakeAt = Time::time() + static_cast<double>(w.seconds);
    // Ready looks at the frame number first, so -1 is what lets the time test decide.
    wakeAfterFrame = -1;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wakeAt = 0;
    wakeAfterFrame = Time::frameCount();
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Erasing from a vector moves later routines down through this, so the replaced frame must
        // be destroyed here or leak.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::Ready() const {
    if (done()) return false;
    const promise_type& p = handle_.promise();
    if (p.wakeAfterFrame >= 0) return Time::frameCount() > p.wakeAfterFrame;
    // A hair of slack so that ten frames of 0.1 s end a one-second wait.
    return Time::time() + 1e-6 >= p.wakeAt;
}

void Routine::Resume() {
    if (!done()) handle_.resume();
}

}  // namespace engine
