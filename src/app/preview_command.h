#pragma once
// `echo-army preview SCENE [--out FILE.png] [--size 1024]`: a level's map seen from above, drawn
// without a window (game/tools/level_map.h). SCENE is a scene's name or its file.
#include <string>
#include <vector>

namespace app {

// Exit status: 0 drawn, 1 the scene fails its load checks (what could be built is drawn, the
// problems listed under it) or the picture cannot be written, 2 a wrong flag.
int RunPreviewCommand(const std::vector<std::string>& args);

}  // namespace app
