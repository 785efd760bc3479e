#pragma once
// `echo-army playtest [SCENE...] [--seeds N] [--out DIR]`: plays each level scene N times with the
// autoplay, each run in a process and a data folder of its own that starts from a save at that
// level (the player's save is never read or written), and reports how the levels went: a table on
// the standard output, playtest.json and playtest.svg (time and win rate by level) in DIR.
#include <string>
#include <vector>

namespace app {

// Exit status: 0 every level was won at least once, 1 a level was never won (named at the end) or
// the outputs cannot be written, 2 a wrong flag or scene.
int RunPlaytestCommand(const std::vector<std::string>& args);

}  // namespace app
