/*
 * Looks up the current scene manager on each call and throws when there is none, instead of
 * dropping the request.
 */
#include "game/flow/scene_loader.h"

#include <stdexcept>

#include "engine/scene/scene_manager.h"

namespace client {

void EngineSceneLoader::LoadScene(const std::string& name) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) throw std::runtime_error("LevelLoad| no scene manager to load \"" + name + "\"");
    scenes->LoadScene(name);
}

}  // namespace client
