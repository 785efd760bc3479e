#pragma once
// The follow body of a virtual camera: keeps the camera at a fixed world-space offset (metres) from
// its follow target. The game reads and writes `followOffset` while playing (the follow camera rises
// as the army grows). With damping > 0 the camera trails the target, closing about 63% of the gap
// each `damping` seconds.
#include <glm/vec3.hpp>

namespace engine {

struct Transposer {
    glm::vec3 followOffset{0.0f, 6.0f, -6.0f};
    float damping = 0.0f;  // seconds; 0 = rigid

    // The camera position for this frame from the target's position and where the camera was.
    glm::vec3 Place(glm::vec3 target, glm::vec3 current, float dt, bool snap) const;
};

}  // namespace engine
