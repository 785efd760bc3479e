/*
 * Mixes camera poses and builds look rotations, falling back to a defined result when the input
 * gives none.
 */
#include "engine/camera/camera_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t) {
    // NaN counts as a finished blend, since clamp would pass it through.
    t = std::isnan(t) ? 1.0f : std::clamp(t, 0.0f, 1.0f);
    // Smoothstep: t = 0.25 gives 0.0625 * 2.5, about 0.156.
    const float s = t * t * (3.0f - 2.0f * t);
    CameraPose out;
    out.position = glm::mix(from.position, to.position, s);
    out.rotation = glm::slerp(from.rotation, to.rotation, s);
    out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * s;
    return out;
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up, glm::quat fallback) {
    const float len = glm::length(direction);
    // The negated test also sends a NaN length to the fallback.
    if (!(len > 1e-6f)) return fallback;
    const glm::vec3 dir = direction / len;
    if (glm::length(glm::cross(dir, glm::normalize(up))) < 1e-6f) return fallback;
    return glm::quatLookAtLH(dir, up);  // +Z along the direction
}

}  // namespace engine
