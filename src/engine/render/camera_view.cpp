/*
 * Turns camera and light values into matrices and maps world points to window pixels. The matrices
 * are right-handed with OpenGL's -1 to 1 depth range, and Projection takes its angle from
 * VerticalFieldOfView so that narrow windows widen.
 */
#include "engine/render/camera_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraView::View() const {
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAtRH(position, position + forward(), up);
}

float CameraView::VerticalFieldOfView(float aspect) const {
    if (minHorizontalFieldOfView <= 0.0f || aspect <= 0.0f) return fieldOfView;
    // With a minimum of 60 degrees and an aspect of 0.5, tan(30) / 0.5 = 1.155 needs about 98
    // degrees vertically; at aspect 2 it needs only 32, so a fieldOfView of 50 stays. The caps at
    // 170 keep the tangent finite.
    const float halfH = glm::radians(std::min(minHorizontalFieldOfView, 170.0f)) * 0.5f;
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfH) / aspect));
    return std::max(fieldOfView, std::min(needed, 170.0f));
}

glm::mat4 CameraView::Projection(float aspect) const {
    // A window without height or width must not lead to a division by zero.
    aspect = aspect > 0.0f ? aspect : 1.0f;
    return glm::perspectiveRH_NO(glm::radians(VerticalFieldOfView(aspect)), aspect, nearPlane, farPlane);
}

glm::mat4 ShadowMatrix(const CameraView& camera, const Environment& env, int mapSize) {
    // Focus: where the view ray meets the ground, or a fixed distance ahead when it never does.
    glm::vec3 fwd = camera.forward();
    // The ground is the plane y = 0: from height 10 with fwd.y = -0.5 the ray meets it after 20
    // units. Near-level views would reach very far, hence the threshold and the cap.
    float distance = fwd.y < -0.05f ? camera.position.y / -fwd.y : 20.0f;
    distance = std::min(distance, 60.0f);
    glm::vec3 focus = camera.position + fwd * distance;

    glm::vec3 dir = glm::normalize(env.lightDirection);
    // With a nearly vertical light, world up would be parallel to the view direction and lookAt
    // would break down.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float range = env.shadowDistance, depth = 80.0f;
    // The light's eye sits 40 units before the focus, and the far plane below lies at 120, leaving
    // 80 behind it.
    glm::mat4 view = glm::lookAtRH(focus - dir * depth * 0.5f, focus, up);

    // Snap the focus to the texel grid in light space.
    const float texel = 2.0f * range / static_cast<float>(mapSize);
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    glm::mat4 proj = glm::orthoRH_NO(snapped.x - range, snapped.x + range, snapped.y - range,
                                     snapped.y + range, 0.0f, depth * 1.5f);
    return proj * view;
}

bool WorldToScreen(const glm::mat4& viewProjection, glm::vec3 world, glm::vec2 viewport, glm::vec2* out) {
    glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Also guards the division by w; on false, out is left untouched.
    if (clip.w <= 1e-4f) return false;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    *out = {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
    return true;
}

}  // namespace engine
