#pragma once
// Where the frame is seen from and how the scene is lit, as plain values. The main camera and the
// scene's render settings fill these each frame; the matrices follow the engine's convention that
// an object looks along its local +Z with +Y up.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct CameraView {
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 50.0f;  // vertical, degrees
    // A phone held upright would see a slit of the world at the landscape's vertical angle: the
    // vertical angle widens until the horizontal one is at least this (0 keeps it as it is).
    float minHorizontalFieldOfView = 0.0f;
    float nearPlane = 0.3f;
    float farPlane = 400.0f;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::mat4 View() const;
    // The vertical angle, in degrees, used at this width / height.
    float VerticalFieldOfView(float aspect) const;
    glm::mat4 Projection(float aspect) const;
};

struct Environment {
    glm::vec3 skyColor{0.62f, 0.80f, 0.96f};
    glm::vec3 fogColor{0.62f, 0.80f, 0.96f};
    float fogStart = 45.0f;
    float fogEnd = 140.0f;
    glm::vec3 lightDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
    glm::vec3 lightColor{0.62f, 0.60f, 0.55f};
    glm::vec3 ambientSky{0.47f, 0.51f, 0.60f};     // ambient from above
    glm::vec3 ambientGround{0.30f, 0.28f, 0.25f};  // ambient bounced from the ground
    float shadowStrength = 0.55f;                  // 0 no shadows, 1 black
    float shadowDistance = 22.0f;                  // half extent of the shadowed square around the view
};

// The light's view-projection for a shadow map of `mapSize` texels, centred where the camera looks at
// the ground and snapped to whole texels so shadows do not crawl as the camera moves.
glm::mat4 ShadowMatrix(const CameraView& camera, const Environment& env, int mapSize);

// Window pixel (top left origin) of a world point; false when it is behind the camera.
bool WorldToScreen(const glm::mat4& viewProjection, glm::vec3 world, glm::vec2 viewport, glm::vec2* out);

}  // namespace engine
