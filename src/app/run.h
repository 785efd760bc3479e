#pragma once
// A game run: content, the first scene, the frame loop with its modules, until --frames or quit.
#include <filesystem>

#include "app/options.h"

namespace app {

// The content folder of the source tree (or next to the executable when the tree is gone).
std::filesystem::path DefaultContentDir();

// Returns the exit status: 0 done, 1 the content or a scene could not be loaded or an input script
// event could not be played, 2 a wrong command-line value (a broken input script).
int Run(const Options& options);

}  // namespace app
