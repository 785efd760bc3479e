#pragma once
// A camera on a scene object: it sees along the object's forward (+Z) from its position. The main
// camera is the first enabled camera on an active object; the camera brain moves its transform and
// the camera module hands the renderer the view from it (MainView) for every drawn frame.
//
//   engine::Camera* cam = engine::Camera::main();   // null when the scene has none
//   cam->transform()->SetPositionAndRotation(p, r);
#include "engine/render/camera_view.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Camera : public Behaviour {
  public:
    float fieldOfView = 50.0f;              // vertical, degrees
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

// Where the frame is seen from: the main camera (its lens from the camera brain on its object when a
// virtual camera is live), else the camera brain's object, else a default view.
CameraView MainView();

}  // namespace engine
