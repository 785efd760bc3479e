// The frame pacer: it holds a loop to its period, never waits without one, and a loop that fell far
// behind starts afresh instead of running a burst of unpaced frames to catch up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/clock.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(FramePacer, HoldsEachFrameToItsPeriod) {
    engine::FramePacer pacer(0.01);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) pacer.Wait();
    EXPECT_GE(Seconds(start), 0.045);
}

TEST(FramePacer, WithoutAPeriodNeverWaits) {
    engine::FramePacer pacer(0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) pacer.Wait();
    EXPECT_LT(Seconds(start), 0.5);
}

TEST(FramePacer, AfterALongStallTheNextFramesAreStillPaced) {
    engine::FramePacer pacer(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pacer.Wait();  // late: starts afresh
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) pacer.Wait();
    EXPECT_GE(Seconds(start), 0.025) << "the stall was not made up with unpaced frames";
}

}  // namespace
