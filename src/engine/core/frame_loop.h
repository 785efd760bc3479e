#pragma once
// The one frame loop that headless and windowed runs share. Modules plug in by adding hooks to a
// phase; RunFrame() advances Time, then calls the phases in this order:
//
//   Input       Input::BeginFrame(), then platform events / input scripts fill Input, joystick, UI
//   FixedStep   zero or more times per frame, Time::fixedDeltaTime() each (physics, trigger callbacks)
//   Update      scene-start callbacks, then behaviours' Update (the ECS schedule runs here)
//   Tweens      tweens and timed routines
//   Animators   animator transitions, clips, events, root motion
//   Navigation  crowd agents move, transforms follow
//   LateUpdate  behaviours' LateUpdate (health bars, camera brain)
//   Render      particles and fragments, then drawing (nothing is drawn headless)
//   EndOfFrame  deferred destroys, scene replacement
//
// A paused frame (Time::paused()) runs Input, Render and EndOfFrame only: the screen and its
// widgets answer, the game stands still.
//
//   FrameLoop loop;
//   auto id = loop.Add(Phase::FixedStep, "physics", [&] { world.Step(Time::fixedDeltaTime()); });
//   loop.RunFrame(realSeconds);
//   loop.Remove(id);
//
// Within a phase hooks run by ascending order, then by when they were added. Hooks added or removed
// during a frame take effect from the next frame; hook calls do not allocate.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Phase : int {
    Input,
    FixedStep,
    Update,
    Tweens,
    Animators,
    Navigation,
    LateUpdate,
    Render,
    EndOfFrame,
    Count
};

const char* PhaseName(Phase phase);

class FrameLoop {
  public:
    using Hook = std::function<void()>;
    using HookId = std::uint32_t;

    // Steps beyond this many per frame are dropped, so a slow frame does not snowball.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    HookId Add(Phase phase, std::string name, Hook hook, int order = 0);
    void Remove(HookId id);

    // One frame that took realElapsed seconds of wall time (--dt gives the same value every frame).
    void RunFrame(float realElapsed);
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

    // A hook may ask the run to stop after the current frame.
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Names of the hooks in a phase, in call order (for --trace and tests).
    std::vector<std::string> HookNames(Phase phase) const;

  private:
    struct Entry {
        HookId id;
        int order;
        std::string name;
        Hook hook;
        bool removed;
    };
    void RunPhase(Phase phase);
    void ApplyChanges();

    std::vector<Entry> phases_[static_cast<int>(Phase::Count)];
    std::vector<std::pair<Phase, Entry>> added_;
    HookId nextId_ = 1;
    bool running_ = false;
    bool dirty_ = false;
    bool quit_ = false;
    double fixedAccumulator_ = 0;
    int fixedStepsLastFrame_ = 0;
};

}  // namespace engine
