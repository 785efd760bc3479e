#pragma once
// Wall-clock seconds for the frame loop (a monotonic clock: never jumps back).
namespace engine {

class Clock {
  public:
    Clock();
    // Seconds since the previous call (or since construction for the first).
    double Lap();

  private:
    long long last_;
};

}  // namespace engine
