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
#include <coroutine>
#include <exception>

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
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }  // runs when started
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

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
