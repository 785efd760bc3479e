#include "engine/anim/animator_controller.h"

#include <cmath>

namespace engine {

// Follows glm::slerp step by step (the same operations on the same floats), so that Slerp with the
// prepared arc poses a figure exactly as glm::slerp did.
RotationArc ArcFrom(glm::quat from, glm::quat to) {
    RotationArc arc;
    arc.end = to;
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        arc.end = -to;
        cosTheta = -cosTheta;
    }
    arc.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!arc.linear) {
        arc.angle = std::acos(cosTheta);
        arc.sinAngle = std::sin(arc.angle);
    }
    return arc;
}


int AnimatorController::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (int i = 0; i < static_cast<int>(states.size()); ++i)
        if (states[i].name == stateName) return i;
    return -1;
}

int AnimatorController::FindPart(std::string_view part) const {
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (parts[i] == part) return i;
    return -1;
}

}  // namespace engine
