#pragma once
// Making one clone of the hero: its scene object from the hero's clone template, its entity with
// Bot_PlayerClone, Character and EyeArea, the back-links from its views, and the
// Bot_PCloneNewEvent for the camera. Both clone spawners make clones this one way.
#include <glm/vec3.hpp>

#include "ecs/ecs.h"

namespace client {

class SceneData;

// The clone stands at `position`, unturned, at the root of the scene data's scene. Returns its entity.
ecs::Entity SpawnPlayerClone(ecs::World& world, const SceneData& sceneData, glm::vec3 position);

}  // namespace client
