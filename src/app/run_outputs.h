#pragma once
// What a run writes about itself for tests and tools: --trace FILE while it runs, --report FILE at
// its end.
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "game/tools/run_report.h"
#include "game/tools/run_trace.h"

namespace app {

class RunOutputs {
  public:
    ~RunOutputs();
    // Checks that the report can be written and opens the trace (hooked to the end of every frame);
    // false with a message when either cannot.
    bool Open(const Options& options, engine::FrameLoop& loop, engine::SceneManager& scenes,
              std::string& error);
    // Closes the trace and writes the report of the scene running now (to a temporary file renamed
    // over it, so that a run killed before its end leaves no empty or cut report); false with a
    // message naming the file for each that was not wholly written.
    bool Finish(const engine::SceneManager& scenes, std::vector<std::string>& errors);
    // What --report writes, at the moment it is called.
    std::string ReportText(const engine::SceneManager& scenes) const;
    // The level scenes played so far, looked at after every frame.
    const client::RunLevels& levels() const { return levels_; }

  private:
    std::string reportPath_;
    int frames_ = 0;
    client::RunLevels levels_;
    std::unique_ptr<client::RunTrace> trace_;
};

}  // namespace app
