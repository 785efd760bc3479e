#pragma once
// Frame statistics for --stats: frames per second and the frame's wall time split by loop phase,
// reported every few seconds and summed up at the end of the run.
//
//   FrameStats stats;
//   stats.Attach(loop);                 // timing hooks first and last in the phases
//   ... run ...
//   std::puts(stats.Summary().c_str());
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/frame_loop.h"

namespace engine {

class FrameStats {
  public:
    static constexpr int kPhases = static_cast<int>(Phase::Count);
    using Clock = std::chrono::steady_clock;
    using Report = std::function<void(const std::string&)>;

    ~FrameStats();
    // `report` gets a line every `period` seconds of wall time (default: printed to stdout).
    void Attach(FrameLoop& loop, double period = 5.0, Report report = {});
    void Detach();

    // Work counters of the last frame shown alongside (the renderer's draw calls).
    void SetDrawCalls(int calls) { drawCalls_ = calls; }

    // Feeds one frame's phase start times and its end directly (the hooks do this; tests too).
    void MarkPhase(Phase phase, Clock::time_point at);
    void EndFrame(Clock::time_point at);

    std::int64_t frames() const { return total_.frames; }
    double averagePhaseMs(Phase phase) const;
    std::string Summary() const;

  private:
    struct Totals {
        std::int64_t frames = 0;
        double seconds = 0;  // sum of frame times
        double worst = 0;    // longest frame
        std::array<double, kPhases> phases{};
    };
    std::string Line(const Totals& t, const char* head) const;

    FrameLoop* loop_ = nullptr;
    std::array<FrameLoop::HookId, kPhases + 1> hooks_{};
    std::array<Clock::time_point, kPhases> starts_{};
    std::array<bool, kPhases> marked_{};
    Clock::time_point lastEnd_{};
    bool started_ = false;
    Totals total_, window_;
    double period_ = 5.0;
    Report report_;
    int drawCalls_ = -1;
};

}  // namespace engine
