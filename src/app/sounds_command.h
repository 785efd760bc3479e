#pragma once
// `echo-army sounds FILE.wav`: renders the game's sounds offline through the game's mixer into a
// WAV file, for listening and measuring without a running game: each sound alone, then a busy
// moment of a fight (a crowd's blows in one frame, shots, a burst, the super blow, the win sting).
// Prints where each sound starts and its peak.
#include <string>
#include <vector>

namespace app {

// Exit status: 0 written, 1 the file could not be written, 2 a wrong argument.
int RunSoundsCommand(const std::vector<std::string>& args);

}  // namespace app
