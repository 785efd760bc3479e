#pragma once
// That the two sides of a level can see each other. Eyes are trigger volumes and find the solid
// colliders of objects with a CharacterView, so every eye needs a trigger collider, every fighter
// a solid collider beside its CharacterView, and the project's collision matrix must let the eyes
// of the hero and his clones meet the enemies' bodies and the enemies' eyes meet theirs. A level
// that breaks one of these runs, but its fighters never find a target.
#include "game/startup/startup_checks.h"

namespace engine {
class CollisionMatrix;
class ProjectSettings;
}  // namespace engine

namespace client {

// The hero, the clone template he spawns and every child of the enemy parent; references that are
// not set are the business of CheckSceneData.
void CheckSight(StartupChecks& checks, const SceneData& sceneData, const engine::CollisionMatrix& matrix,
                const engine::ProjectSettings& project);

}  // namespace client
