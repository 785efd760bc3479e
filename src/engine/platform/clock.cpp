#include "engine/platform/clock.h"

#include <chrono>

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

}  // namespace engine
