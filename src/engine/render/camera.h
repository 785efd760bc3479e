#pragma once
// A camera on a scene object: it sees along the object's forward (+Z) from its position. The main
// camera is the first enabled camera on an active object; the camera brain moves its transform and
// the renderer draws what it sees.
//
//   engine::Camera* cam = engine::Camera::main();   // null when the scene has none
//   cam->transform()->SetPositionAndRotation(p, r);
#include "engine/render/camera_view.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Camera : public Behaviour {
  public:
    float fieldOfView = 50.0f;  // vertical, degrees
    float minHorizontalFieldOfView = 0.0f;  // degrees; see CameraView
    float nearClipPlane = 0.3f;
    float farClipPlane = 400.0f;

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    static Camera* main();
    CameraView view() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool listed_ = false;
};

// The look of a scene: sky and fog colours, the sun's direction and colour, ambient light and how
// dark shadows are. One per scene; without it the renderer uses the Environment defaults.
//   {"type": "RenderSettings", "skyColor": [0.6, 0.8, 0.95], "lightDirection": [-0.3, -1, 0.4]}
class RenderSettings : public Behaviour, public Environment {
  public:
    RenderSettings() = default;
    RenderSettings(const RenderSettings& other) : Behaviour(other), Environment(other) {}
    const Environment& environment() const { return *this; }
    ~RenderSettings() override;

    // The settings of the current scene, or null.
    static const RenderSettings* current();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BehaviourRegistry;
// Registers MeshRenderer, Camera, RenderSettings and the mesh kinds for data files.
void RegisterRenderBehaviours(BehaviourRegistry& registry);

}  // namespace engine
