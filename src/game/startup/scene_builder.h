#pragma once
// Builds scenes for the scene manager and refuses, at load, a scene whose startup components
// could not run it: each problem becomes a load error naming the scene file and the object, the
// load fails whole and the scene that was running stays (the engine logs the errors). validate
// runs the same checks on every scene, so what the game refuses it reports.
#include <string>

#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"

namespace client {

// Checks scene `name` of `content`, built: every EcsStartup and FirtsStartup in it (their
// references, the HUD's buttons, one hero, his clones and the enemies, which side can see which,
// that the hero can walk to every enemy), every animator against its controller, that every scene
// the level flow can ask for ("tutor0", "lvl0" .. "lvl{maxLevel-1}") exists, and that a scene of
// such a name holds the EcsStartup that runs it.
engine::LoadErrors CheckGameScene(const engine::Scene& scene, const std::string& name,
                                  const engine::Content& content);

engine::SceneManager::Builder GameSceneBuilder(engine::Content& content);

}  // namespace client
