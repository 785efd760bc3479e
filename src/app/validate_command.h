#pragma once
// `echo-army validate [PATH...]`: checks scene and template files (default: all of content/) and
// prints every problem, one per line, as "file: place: message".
#include <string>
#include <vector>

namespace app {

// Exit status: 0 no problems, 1 problems found, 2 a wrong flag.
int RunValidateCommand(const std::vector<std::string>& args);

}  // namespace app
