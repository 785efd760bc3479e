#pragma once
// What the effects hand the renderer each frame, as plain data.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"

namespace engine {

class GameObject;

// One particle: a camera-facing round sprite.
struct ParticleDraw {
    glm::vec3 position{0};
    float size = 0.1f;  // diameter in metres
    Color color;
};

// One piece of an exploded object. Draw `source`'s mesh renderer as it would be drawn, with `world`
// in place of its transform's local-to-world matrix and `piece` applied in the unit mesh's own space
// (after the renderer's offset and size): identity for a whole part, a smaller box of it otherwise.
// `alpha` fades from 1 to 0 before the piece goes.
struct FragmentDraw {
    const GameObject* source = nullptr;
    glm::mat4 world{1};
    glm::mat4 piece{1};
    float alpha = 1;
};

}  // namespace engine
