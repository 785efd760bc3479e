#pragma once
// Builds scenes for the scene manager and refuses, at load, a scene whose startup components
// could not run it: each problem becomes a load error naming the scene file and the object, the
// load fails whole and the scene that was running stays (the engine logs the errors).
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"

namespace client {

// Checks a built scene: every EcsStartup and FirtsStartup in it, that every scene the level flow can
// ask for ("tutor0", "lvl0" .. "lvl{maxLevel-1}") exists among `sceneNames`, and that a scene of such
// a name has its EcsStartup.
engine::LoadErrors CheckGameScene(const engine::Scene& scene, const std::string& file,
                                  const std::vector<std::string>& sceneNames);

engine::SceneManager::Builder GameSceneBuilder(engine::Content& content);

}  // namespace client
