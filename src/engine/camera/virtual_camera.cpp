/*
 * Keeps a list of enabled virtual cameras and computes the pose each one wants. OnEnable and
 * OnDisable maintain the list. UpdatePose writes the pose to the camera's own transform, which the
 * next damped step starts from.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/input.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> cams;
    return cams;
}
unsigned long long g_enableCounter = 0;
}  // namespace

// placed_ and enableOrder_ are left out: they belong to the original's time in the list, and a
// copy gets its own in OnEnable.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Behaviour(other),
      Transposer(other),
      priority(other.priority),
      follow(other.follow),
      lookAt(other.lookAt),
      fieldOfView(other.fieldOfView),
      lookAtOffset(other.lookAtOffset),
      portraitOffset(other.portraitOffset),
      portraitLookAtOffset(other.portraitLookAtOffset) {}

// The span views the list itself, so enabling or disabling a camera while holding it can
// invalidate it.
std::span<VirtualCamera* const> VirtualCamera::Active() {
    return Registry();
}

void VirtualCamera::OnEnable() {
    enableOrder_ = ++g_enableCounter;
    placed_ = false;  // a camera coming back does not trail in from where it was left
    Registry().push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

CameraPose VirtualCamera::UpdatePose(float dt) {
    Transform* t = transform();
    const glm::vec2 screen = Input::screenSize();
    const bool portrait = screen.y > screen.x;
    const glm::vec3 stand = portrait ? portraitOffset : glm::vec3(0.0f);
    const glm::vec3 aim = portrait ? portraitLookAtOffset : lookAtOffset;
    const glm::vec3 position =
        follow ? Place(follow->position() + stand, t->position(), dt, !placed_) : t->position();
    // Aims from the new position, after damping, so the target stays centred while the camera
    // trails. In portrait the aim offset replaces lookAtOffset instead of adding to it.
    const glm::quat rotation =
        lookAt ? LookRotation(lookAt->position() + aim - position, {0, 1, 0}, t->rotation()) : t->rotation();
    t->SetPositionAndRotation(position, rotation);
    placed_ = true;
    pose_ = {position, rotation, fieldOfView};
    return pose_;
}

}  // namespace engine
