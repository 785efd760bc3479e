#pragma once
// A timed routine: a coroutine that waits for game time or frames between its steps. Start it on the
// Scheduler under an owner behaviour; it runs nothing until then, then at once up to its first wait, then
// resumes in the frame loop's Tweens phase. It stops when it returns, when stopped, or when its owner's
// object is deactivated or destroyed.
//
//   engine::Routine Blast(SimpleExplode* self) {
//       co_await engine::WaitSeconds{1.0f};            // scaled game time
//       MeshExplosion::Instance()->Explode(*self->gameObject());
//   }
//   engine::Scheduler::Global().StartRoutine(*this, Blast(this));
//
//   co_await engine::NextFrame{};                      // resumes in the next frame
#include <exception>
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// libc++ before 14 (the browser build's) has coroutines only in their draft namespace.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};

class Routine {
  public:
    struct promise_type {
        double wakeAt = 0;        // scaled Time::time() at which to resume
        int wakeAfterFrame = -1;  // resume in a frame later than this one
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }  // runs when started
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        coro::suspend_always await_transform(WaitSeconds w);
        coro::suspend_always await_transform(NextFrame);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    // Due to resume now (its wait is over)?
    bool Ready() const;
    void Resume();
    Handle handle() const { return handle_; }
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
