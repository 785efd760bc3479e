#pragma once
// That the hero can walk to every enemy of a level: the level is won by killing them all, and the
// army only goes where the hero's navigation mesh goes. An enemy on ground the mesh does not join to
// the hero's start (an island without its bridge) would leave the level unwinnable.
#include "game/startup/startup_checks.h"

namespace engine {
class ProjectSettings;
class Scene;
}  // namespace engine

namespace client {

// Builds the scene's mesh as the game would; each enemy out of reach is named with where it stands
// and how near the hero can get. References that are not set are the business of CheckSceneData.
void CheckReach(StartupChecks& checks, const engine::Scene& scene, const SceneData& sceneData,
                const engine::ProjectSettings& project);

}  // namespace client
