#pragma once
// The player's persistent data folder: where saves live. Resolved in one place, in this order:
// the folder the app was given (--data-dir DIR), the environment variable ECHO_ARMY_DATA_DIR,
// $XDG_DATA_HOME/echo-army, ~/.local/share/echo-army.
#include <string>

namespace engine {

class DataFolder {
  public:
    // The folder, without a trailing slash. Throws std::runtime_error when nothing names one
    // (no flag, no variables and no home directory).
    static std::string Path();

    // The app calls this with the value of --data-dir; it wins over the environment.
    // Throws std::invalid_argument for an empty name.
    static void Set(std::string dir);
    // Back to the environment's choice.
    static void Reset();
};

}  // namespace engine
