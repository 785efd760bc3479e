#pragma once
// What a command that builds scenes without running them (validate, preview) sets up first: the
// folders the game's libraries read from, inside the content folder wherever the command runs from,
// and the renderer's materials.
#include <string>

#include "engine/scene/content.h"

namespace app {

// False with a message when the content's render assets cannot be read.
bool PrepareLibraries(const engine::Content& content, std::string* error);

}  // namespace app
