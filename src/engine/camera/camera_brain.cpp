/*
 * Chooses the live virtual camera and moves the brain's own object to the blended pose. Place
 * lists the active cameras as candidates, has PickLiveCamera choose one, refreshes the poses and
 * passes the chosen one to the blender. Enabled brains share a list whose last entry is the main
 * one.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>

#include "engine/camera/virtual_camera.h"
#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> brains;
    return brains;
}
}  // namespace

CameraBrain* CameraBrain::Main() {
    return Brains().empty() ? nullptr : Brains().back();
}

void CameraBrain::OnEnable() {
    Brains().push_back(this);
}

void CameraBrain::OnDisable() {
    auto& b = Brains();
    b.erase(std::remove(b.begin(), b.end(), this), b.end());
    live_ = nullptr;
}

void CameraBrain::Place(float dt, float unscaledDt) {
    const auto cams = VirtualCamera::Active();
    candidates_.clear();
    // Candidates keep the order of cams, so the picked index is valid for both.
    for (VirtualCamera* cam : cams) candidates_.push_back({cam, cam->priority, cam->enableOrder()});
    const int live = PickLiveCamera(candidates_);
    live_ = live >= 0 ? cams[live] : nullptr;
    // Every camera keeps its own pose current, so a cut to any of them starts from where it should be.
    for (VirtualCamera* cam : cams) cam->UpdatePose(dt);
    blender_.blendTime = defaultBlend;
    // Has to come after the UpdatePose loop, because Pose() only returns what that call stored.
    const CameraPose pose = blender_.Update(live_, live_ ? live_->Pose() : CameraPose{}, unscaledDt);
    if (!live_) return;
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
