/*
 * Measures frame times and paces a loop, both from one monotonic count of nanoseconds held in
 * 64-bit integers, so no precision is lost as uptime grows.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {
long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Clock::Clock() : last_(Now()) {}

double Clock::Lap() {
    long long now = Now();
    double seconds = static_cast<double>(now - last_) * 1e-9;
    last_ = now;
    return seconds;
}

FramePacer::FramePacer(double periodSeconds) : period_(periodSeconds), due_(Now()) {}

void FramePacer::Wait() {
    if (period_ <= 0) return;
    const auto step = static_cast<long long>(period_ * 1e9);
    // The deadline moves by whole periods, not from the time of waking, so an overslept frame
    // shortens the next wait instead of slowing the average rate.
    due_ += step;
    const long long now = Now();
    // With a step of 20 and a deadline of 120, waking at 130 keeps the schedule, while 150 is over
    // a period late and resets it.
    if (due_ < now - step) {
        due_ = now;
        return;
    }
    if (due_ > now) std::this_thread::sleep_for(std::chrono::nanoseconds(due_ - now));
}

}  // namespace engine
