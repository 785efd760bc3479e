#pragma once
// The low-poly figure the characters are made of: six parts under the character's root, each a child
// object of its own so animators can move and turn it by name. A part's pivot is the joint it turns
// about (shoulders, hips, neck); its mesh hangs from the pivot by `offset`. Feet stand at y = 0.
#include <glm/vec3.hpp>
#include <span>
#include <string_view>

#include "engine/render/mesh_data.h"

namespace engine {

struct FigurePart {
    std::string_view name;
    MeshKind mesh;
    glm::vec3 pivot;   // local position of the part under the root
    glm::vec3 offset;  // mesh centre relative to the pivot
    glm::vec3 size;    // mesh size (the unit shapes scaled)
    int materialSlot;  // 0 the team colour, 1 the accent (skin, visor)
};

// "body", "head", "arm_l", "arm_r", "leg_l", "leg_r".
std::span<const FigurePart> HumanoidParts();

inline constexpr float kHumanoidHeight = 1.82f;

}  // namespace engine
