#include "app/run_outputs.h"

#include <fstream>

#include "engine/core/time.h"
#include "game/startup/world_host.h"
#include "game/tools/run_report.h"

namespace app {

RunOutputs::~RunOutputs() {
    if (trace_) client::WorldHost::SetWatcher(nullptr);
}

bool RunOutputs::Open(const Options& options, engine::FrameLoop& loop, engine::SceneManager& scenes,
                      std::string& error) {
    reportPath_ = options.report;
    // Found now, not after a long run: appending creates the file and keeps one that is there.
    if (!reportPath_.empty() && !std::ofstream(reportPath_, std::ios::out | std::ios::app)) {
        error = "--report: cannot write " + reportPath_;
        return false;
    }
    loop.Add(engine::Phase::EndOfFrame, "frame count", [this] { ++frames_; });
    // Before the scene manager's end of frame, like the trace, to see the level that ran.
    loop.Add(engine::Phase::EndOfFrame, "levels",
             [this, &scenes] { levels_.Sample(scenes.scene(), engine::Time::deltaTime()); });
    if (options.trace.empty()) return true;
    trace_ = std::make_unique<client::RunTrace>();
    if (!trace_->Open(options.trace)) {
        error = "--trace: cannot write " + options.trace;
        trace_.reset();
        return false;
    }
    client::WorldHost::SetWatcher(trace_.get());
    // Before the scene manager's end of frame, which may replace the scene that ran this frame.
    loop.Add(engine::Phase::EndOfFrame, "trace", [this, &scenes] {
        trace_->EndFrame(engine::Time::frameCount(), scenes.scene() ? scenes.scene()->name() : "");
    });
    return true;
}

bool RunOutputs::Finish(const engine::SceneManager& scenes, std::string& error) {
    if (reportPath_.empty()) return true;
    std::ofstream out(reportPath_, std::ios::out | std::ios::trunc);
    out << ReportText(scenes) << "\n";
    if (!out) {
        error = "--report: cannot write " + reportPath_;
        return false;
    }
    return true;
}

std::string RunOutputs::ReportText(const engine::SceneManager& scenes) const {
    return client::BuildRunReport(scenes.scene(), frames_, engine::Time::time(), &levels_).dump(2);
}

}  // namespace app
