/*
 * Points the config and controller libraries at the content folder before the render assets load,
 * whose result and message become the caller's.
 */
#include "app/content_setup.h"

#include "engine/anim/controller_library.h"
#include "engine/render/render_assets.h"
#include "game/data/config_library.h"

namespace app {

bool PrepareLibraries(const engine::Content& content, std::string* error) {
    client::ConfigLibrary::SetFolder(content.root());
    engine::ControllerLibrary::Global().SetFolder(content.root() / "animators");
    return engine::LoadRenderAssets(content.root(), error);
}

}  // namespace app
