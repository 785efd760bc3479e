#pragma once
// `echo-army save show|set|clear`: the save file from the command line, for players and testers.
#include <string>
#include <vector>

namespace app {

// Runs the subcommand given by the words after "save"; returns the exit status: 0 done,
// 1 the save could not be read or written, 2 a wrong flag or value (nothing is written then).
int RunSaveCommand(const std::vector<std::string>& args);

}  // namespace app
