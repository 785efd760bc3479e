#pragma once
// Wall-clock seconds for the frame loop (a monotonic clock: never jumps back), and a pacer that holds
// a loop to a frame rate where nothing else does (no vsync, no display at all).
namespace engine {

class Clock {
  public:
    Clock();
    // Seconds since the previous call (or since construction for the first).
    double Lap();

  private:
    long long last_;
};

class FramePacer {
  public:
    // One frame per `periodSeconds`; 0 or less never waits.
    explicit FramePacer(double periodSeconds);
    // Sleeps until a period has passed since the previous frame was due. A loop that fell behind
    // (a slow frame, a debugger) starts afresh instead of racing to catch up.
    void Wait();
    double period() const { return period_; }

  private:
    double period_;
    long long due_;
};

}  // namespace engine
