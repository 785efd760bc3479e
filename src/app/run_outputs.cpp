#include "app/run_outputs.h"

#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>

#include "engine/core/time.h"
#include "engine/platform/file_io.h"
#include "game/startup/world_host.h"
#include "game/tools/run_report.h"

namespace app {
namespace {

// Whether a file could be written at `path` (the file itself when it is there, else its folder),
// asked without making it.
bool CanWrite(const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

RunOutputs::~RunOutputs() {
    if (trace_) client::WorldHost::SetWatcher(nullptr);
}

bool RunOutputs::Open(const Options& options, engine::FrameLoop& loop, engine::SceneManager& scenes,
                      std::string& error) {
    reportPath_ = options.report;
    // Found now, not after a long run; nothing is written yet, so a run that ends early leaves no
    // empty report.
    if (!reportPath_.empty() && !CanWrite(reportPath_)) {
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

bool RunOutputs::Finish(const engine::SceneManager& scenes, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    if (std::string error; trace_ && !trace_->Close(error)) errors.push_back("--trace: " + error);
    if (reportPath_.empty()) return errors.size() == before;
    const std::string text = ReportText(scenes) + "\n";
    try {
        engine::WriteFileAtomically(reportPath_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const std::exception& e) {
        errors.push_back(std::string("--report: ") + e.what());
    }
    return errors.size() == before;
}

std::string RunOutputs::ReportText(const engine::SceneManager& scenes) const {
    return client::BuildRunReport(scenes.scene(), frames_, engine::Time::time(), &levels_).dump(2);
}

}  // namespace app
