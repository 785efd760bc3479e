#pragma once
// `echo-army bake-nav [--content DIR]`: bakes the navigation mesh of every scene in the content folder
// into scenes/NAME.nav beside scenes/NAME.json (see engine/nav/nav_bake.h), so that levels load
// without running Recast. The same content bakes the same bytes; a scene without navigation
// geometry loses a baked file it no longer needs.
#include <string>
#include <vector>

namespace app {

// Exit status: 0 every scene baked, 1 a scene could not be built or baked, 2 a wrong flag.
int RunBakeNavCommand(const std::vector<std::string>& args);

}  // namespace app
