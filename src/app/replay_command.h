#pragma once
// `echo-army replay FILE [FLAGS]`: plays a recording (--record, or a last-error-replay.json) in a
// window, or with --headless as fast as it goes; the game flags apply (--report, --trace, --speed,
// --force, --content ...). The exit status is the run's.
#include <span>
#include <string>

namespace app {

int RunReplayCommand(std::span<const std::string> args);

}  // namespace app
