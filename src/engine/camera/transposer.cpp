/*
 * Places a camera at its target plus an offset, at once or by exponential damping.
 */
#include "engine/camera/transposer.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

glm::vec3 Transposer::Place(glm::vec3 target, glm::vec3 current, float dt, bool snap) const {
    const glm::vec3 goal = target + followOffset;
    if (snap || !(damping > 0.0f) || !(dt > 0.0f)) return goal;
    // Two half steps close the same gap as one whole step; dt 0.1 with damping 0.5 gives about
    // 0.18.
    const float k = 1.0f - std::exp(-dt / damping);
    return glm::mix(current, goal, k);
}

}  // namespace engine
