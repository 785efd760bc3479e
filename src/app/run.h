#pragma once
// A game run: content, the first scene, the frame loop with its modules, until --frames or quit.
#include <filesystem>
#include <string>

#include "app/options.h"

namespace app {

// The content folder when --content is not given: content/ next to the executable (an installed
// copy), else the source tree's that the build came from, else ./content.
std::filesystem::path DefaultContentDir();

// Returns the exit status: 0 done, 1 the content or a scene could not be loaded or an input script
// event could not be played, 2 a wrong command-line value (a broken input script).
int Run(const Options& options);

// The report of the run playing now (what --report would write if it ended now); empty when no run
// is playing. The browser's page reads it.
std::string CurrentReport();

}  // namespace app
