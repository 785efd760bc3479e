/*
 * Keeps a shared list of enabled cameras, in the order they were enabled, and builds the view a
 * frame is seen from. OnEnable and OnDisable maintain the list, main() reads its front, and
 * MainView() joins that camera's view with the brain's lens. The list holds plain pointers, so a
 * camera has to leave it before it is destroyed.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}

void Unlist(Camera* camera) {
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

}  // namespace

// listed_ is not copied: the list holds addresses, and the copy's own is absent until its OnEnable
// runs.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      minHorizontalFieldOfView(other.minHorizontalFieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane) {}

Camera::~Camera() {
    Unlist(this);
}

void Camera::OnEnable() {
    if (!listed_) Cameras().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    Unlist(this);
    listed_ = false;
}

Camera* Camera::main() {
    // Disabling the front camera makes the next in line main; enabled again, the old one joins at
    // the back.
    return Cameras().empty() ? nullptr : Cameras().front();
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform()->position();
    v.rotation = transform()->rotation();
    v.fieldOfView = fieldOfView;
    v.minHorizontalFieldOfView = minHorizontalFieldOfView;
    v.nearPlane = nearClipPlane;
    v.farPlane = farClipPlane;
    return v;
}

CameraView MainView() {
    // The camera brain places the main camera's object and carries the live camera's lens.
    const CameraBrain* brain = CameraBrain::Main();
    if (const Camera* camera = Camera::main()) {
        CameraView v = camera->view();
        if (brain && brain->gameObject() == camera->gameObject() && brain->Live())
            v.fieldOfView = brain->Output().fieldOfView;
        return v;
    }
    CameraView v;
    if (brain) {
        v.position = brain->transform()->position();
        v.rotation = brain->transform()->rotation();
        if (brain->Live()) v.fieldOfView = brain->Output().fieldOfView;
    }
    return v;
}

}  // namespace engine
