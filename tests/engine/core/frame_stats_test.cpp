// Frame statistics: time goes to the phase that was running, fixed steps count once from their
// first step, and the report comes once per period.
#include "engine/core/frame_stats.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Clock = FrameStats::Clock;
using std::chrono::milliseconds;

TEST(FrameStats, SplitsEachFrameByPhaseAndReportsPerPeriod) {
    FrameStats stats;
    std::vector<std::string> lines;
    FrameLoop loop;
    stats.Attach(loop, 0.05, [&](const std::string& l) { lines.push_back(l); });
    stats.Detach();  // drive it by hand below

    const Clock::time_point t0 = Clock::now();
    for (int f = 0; f < 4; ++f) {
        const Clock::time_point base = t0 + milliseconds(20 * f);
        stats.MarkPhase(Phase::Input, base);
        if (f % 2 == 0) {
            stats.MarkPhase(Phase::FixedStep, base + milliseconds(1));
            stats.MarkPhase(Phase::FixedStep, base + milliseconds(3));  // a second step
        }
        stats.MarkPhase(Phase::Update, base + milliseconds(5));
        stats.MarkPhase(Phase::Render, base + milliseconds(8));
        stats.EndFrame(base + milliseconds(20));
    }
    EXPECT_EQ(stats.frames(), 4);
    // Input runs 1 ms when fixed steps follow and 5 ms when none do; physics 4 ms every other frame.
    EXPECT_NEAR(stats.averagePhaseMs(Phase::Input), 3.0, 0.01);
    EXPECT_NEAR(stats.averagePhaseMs(Phase::FixedStep), 2.0, 0.01);
    EXPECT_NEAR(stats.averagePhaseMs(Phase::Update), 3.0, 0.01);
    EXPECT_NEAR(stats.averagePhaseMs(Phase::Render), 12.0, 0.01);
    ASSERT_EQ(lines.size(), 1u) << "60 ms of frames reported once per 50 ms window";
    EXPECT_NE(lines[0].find("fps"), std::string::npos);
    EXPECT_NE(stats.Summary().find("4 frames, 50.0 fps"), std::string::npos) << stats.Summary();
}

TEST(FrameStats, HooksIntoEveryPhaseOfTheLoop) {
    FrameLoop loop;
    FrameStats stats;
    stats.Attach(loop, 1000.0);
    for (int i = 0; i < 3; ++i) loop.RunFrame(1.0f / 60);
    EXPECT_EQ(stats.frames(), 3);
    stats.Detach();
    loop.RunFrame(1.0f / 60);
    EXPECT_EQ(stats.frames(), 3);
}

}  // namespace
}  // namespace engine
