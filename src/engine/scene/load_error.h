#pragma once
// One problem found in a data file: which file, where in it (a JSON pointer such as
// "/objects/2/behaviours/0/periodSpawnBot"), and what is wrong.
#include <string>
#include <vector>

namespace engine {

struct LoadError {
    std::string file;
    std::string place;
    std::string message;

    // "content/scenes/lvl0.json: /objects/2/name: expected a string"
    std::string ToString() const { return file + ": " + (place.empty() ? "" : place + ": ") + message; }
};

using LoadErrors = std::vector<LoadError>;

}  // namespace engine
