#include "engine/render/humanoid.h"

#include <array>

namespace engine {

std::span<const FigurePart> HumanoidParts() {
    // Chunky proportions read well from a high camera: big head, short legs.
    static const std::array<FigurePart, 6> parts = {{
        {"body", MeshKind::Box, {0.0f, 1.08f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.52f, 0.62f, 0.32f}, 0},
        {"head", MeshKind::Sphere, {0.0f, 1.39f, 0.0f}, {0.0f, 0.22f, 0.0f}, {0.44f, 0.44f, 0.44f}, 1},
        {"arm_l", MeshKind::Capsule, {0.34f, 1.34f, 0.0f}, {0.0f, -0.28f, 0.0f}, {0.16f, 0.64f, 0.16f}, 0},
        {"arm_r", MeshKind::Capsule, {-0.34f, 1.34f, 0.0f}, {0.0f, -0.28f, 0.0f}, {0.16f, 0.64f, 0.16f}, 0},
        {"leg_l", MeshKind::Capsule, {0.13f, 0.80f, 0.0f}, {0.0f, -0.40f, 0.0f}, {0.2f, 0.80f, 0.2f}, 0},
        {"leg_r", MeshKind::Capsule, {-0.13f, 0.80f, 0.0f}, {0.0f, -0.40f, 0.0f}, {0.2f, 0.80f, 0.2f}, 0},
    }};
    return parts;
}

}  // namespace engine
