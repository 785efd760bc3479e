#pragma once
// Where a camera is and where it looks. Cameras look along +Z of their rotation, like every other
// object ("forward" is local +Z), with +Y up.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 50.0f;  // vertical, degrees
};

// t in 0..1, eased at both ends, so a cut between cameras starts and lands softly.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t);

// The rotation whose +Z points along `direction` with `up` as up; `fallback` when the direction is
// zero or parallel to up (no well-defined roll).
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up, glm::quat fallback);

}  // namespace engine
