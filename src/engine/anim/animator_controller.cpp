#include "engine/anim/animator_controller.h"

namespace engine {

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
