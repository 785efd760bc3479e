#include "engine/render/humanoid.h"

#include <array>

namespace engine {

std::span<const FigurePart> HumanoidParts() {
    // Chunky proportions read well from a high camera: a big head, a deep body, short stout legs.
    // The unit capsule is half as wide as it is tall, so a limb's x/z size is twice its thickness.
    static const std::array<FigurePart, 6> parts = {{
        {"body", MeshKind::Box, {0.0f, 0.93f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.56f, 0.70f, 0.34f}, 0},
        {"head", MeshKind::Sphere, {0.0f, 1.26f, 0.0f}, {0.0f, 0.28f, 0.0f}, {0.56f, 0.56f, 0.56f}, 1},
        {"arm_l", MeshKind::Capsule, {0.37f, 1.20f, 0.0f}, {0.0f, -0.25f, 0.0f}, {0.32f, 0.58f, 0.32f}, 0},
        {"arm_r", MeshKind::Capsule, {-0.37f, 1.20f, 0.0f}, {0.0f, -0.25f, 0.0f}, {0.32f, 0.58f, 0.32f}, 0},
        {"leg_l", MeshKind::Capsule, {0.14f, 0.62f, 0.0f}, {0.0f, -0.31f, 0.0f}, {0.40f, 0.62f, 0.40f}, 0},
        {"leg_r", MeshKind::Capsule, {-0.14f, 0.62f, 0.0f}, {0.0f, -0.31f, 0.0f}, {0.40f, 0.62f, 0.40f}, 0},
    }};
    return parts;
}

}  // namespace engine
