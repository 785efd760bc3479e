/*
 * Measures how long the phases of a FrameLoop take, using hooks placed in the loop itself. A hook
 * at the lowest order in each phase marks its start, and one at the highest order in EndOfFrame
 * closes the frame. EndFrame turns the marks into durations and adds them to two totals: window_,
 * reported and cleared once a period has passed, and total_, which feeds the averages and the
 * summary. The loop is kept as a plain pointer, so it has to outlive the attachment.
 */
#include "engine/core/frame_stats.h"

#include <climits>
#include <cstdio>

namespace engine {
namespace {

// The names players and the stats lines use, in loop order.
constexpr const char* kPhaseLabels[FrameStats::kPhases] = {"input",       "physics",   "update",
                                                           "tweens",      "animation", "navigation",
                                                           "late update", "render",    "end of frame"};

double Seconds(FrameStats::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

FrameStats::~FrameStats() {
    Detach();
}

void FrameStats::Attach(FrameLoop& loop, double period, Report report) {
    Detach();
    loop_ = &loop;
    period_ = period;
    report_ = report ? std::move(report) : Report([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    for (int p = 0; p < kPhases; ++p) {
        const auto phase = static_cast<Phase>(p);
        // INT_MIN puts the mark ahead of hooks with a higher order, so their time counts towards
        // this phase.
        hooks_[p] = loop.Add(
            phase, "stats", [this, phase] { MarkPhase(phase, Clock::now()); }, INT_MIN);
    }
    hooks_[kPhases] = loop.Add(
        Phase::EndOfFrame, "stats end", [this] { EndFrame(Clock::now()); }, INT_MAX);
}

void FrameStats::Detach() {
    if (!loop_) return;
    for (FrameLoop::HookId id : hooks_) loop_->Remove(id);
    loop_ = nullptr;
}

void FrameStats::MarkPhase(Phase phase, Clock::time_point at) {
    const int p = static_cast<int>(phase);
    // Fixed steps may run several times a frame; the phase starts at its first step.
    if (marked_[p]) return;
    marked_[p] = true;
    starts_[p] = at;
}

void FrameStats::EndFrame(Clock::time_point at) {
    std::array<double, kPhases> spent{};
    // Each phase lasts from its start to the start of the next phase that ran, the last to the end.
    for (int p = 0; p < kPhases; ++p) {
        if (!marked_[p]) continue;
        // With input marked at 0 ms, update at 2, render at 5 and the end at 9, the phases get 2,
        // 3 and 4 ms; an unmarked phase stays at 0.
        Clock::time_point until = at;
        for (int q = p + 1; q < kPhases; ++q) {
            if (marked_[q]) {
                until = starts_[q];
                break;
            }
        }
        spent[p] = Seconds(until - starts_[p]);
    }
    // The frame is measured end to end, so time outside the phases (presenting, waiting) counts too.
    const double frame = started_ ? Seconds(at - lastEnd_) : [&] {
        // The first frame has no earlier end to measure from, so its phases are summed instead.
        double sum = 0;
        for (double s : spent) sum += s;
        return sum;
    }();
    started_ = true;
    lastEnd_ = at;
    // Without this, MarkPhase would keep the old start times in the next frame.
    marked_.fill(false);

    for (Totals* t : {&total_, &window_}) {
        ++t->frames;
        t->seconds += frame;
        t->worst = std::max(t->worst, frame);
        for (int p = 0; p < kPhases; ++p) t->phases[p] += spent[p];
    }
    // The period is compared with summed frame time, so the report comes at the first frame end
    // that reaches it; a period of 0 reports on every frame.
    if (window_.seconds >= period_) {
        if (report_) report_(Line(window_, "stats:"));
        window_ = {};
    }
}

double FrameStats::averagePhaseMs(Phase phase) const {
    return total_.frames
               ? total_.phases[static_cast<int>(phase)] * 1000.0 / static_cast<double>(total_.frames)
               : 0.0;
}

std::string FrameStats::Line(const Totals& t, const char* head) const {
    if (t.frames == 0) return std::string(head) + " no frames";
    const double n = static_cast<double>(t.frames);
    char buf[160];
    // 120 frames over 2 seconds print as 60.0 fps and 16.67 ms; snprintf cuts a line that exceeds
    // the buffer.
    std::snprintf(buf, sizeof buf, "%s %lld frames, %.1f fps, frame %.2f ms (worst %.2f) |", head,
                  static_cast<long long>(t.frames), t.seconds > 0 ? n / t.seconds : 0.0,
                  t.seconds * 1000.0 / n, t.worst * 1000.0);
    std::string line = buf;
    for (int p = 0; p < kPhases; ++p) {
        std::snprintf(buf, sizeof buf, " %s %.2f", kPhaseLabels[p], t.phases[p] * 1000.0 / n);
        line += buf;
    }
    line += " ms";
    // A negative count leaves draw calls out of the line, while 0 is still printed.
    if (drawCalls_ >= 0) line += " | " + std::to_string(drawCalls_) + " draw calls";
    return line;
}

std::string FrameStats::Summary() const {
    return Line(total_, "stats summary:");
}

}  // namespace engine
