/*
 * Connects the cameras to scene data, the frame loop and the renderer. Register exposes the
 * component fields by name. Attach adds a late-update hook that advances the shake and places the
 * main camera, and a draw source that later reads the resulting view. Detach undoes both.
 */
#include "engine/camera/internal/camera_module.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_shake.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {

void CameraModule::Register(BehaviourRegistry& r) {
    r.Add<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("portraitOffset", &VirtualCamera::portraitOffset)
        .Field("portraitLookAtOffset", &VirtualCamera::portraitLookAtOffset)
        .Field("followOffset", &Transposer::followOffset)
        .Field("damping", &Transposer::damping);
    r.Add<CameraBrain>("CameraBrain").Field("defaultBlend", &CameraBrain::defaultBlend);
    r.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

void CameraModule::Attach(FrameLoop& loop) {
    // Attaching again first drops the earlier hook and source, so the brain is not placed twice a
    // frame.
    Detach();
    loop_ = &loop;
    hook_ = loop.Add(
        Phase::LateUpdate, "camera brain", [] { PlaceMainCamera(); }, kBrainOrder);
    // The shake lives in what is drawn only: the camera's transform stays where the brain put it.
    drawSource_ = Graphics::AddSource("main view", [](DrawList& list) {
        list.camera = CameraShake::Global().Apply(MainView());
    });
}

void CameraModule::Detach() {
    // loop_ doubles as the attached flag, which makes a repeated Detach harmless. The loop must
    // still exist here, so it has to outlive the attachment.
    if (!loop_) return;
    loop_->Remove(hook_);
    Graphics::RemoveSource(drawSource_);
    loop_ = nullptr;
}

void CameraModule::PlaceMainCamera() {
    // Runs before the brain is looked up, so a shake fades even in a scene without one.
    CameraShake::Global().Advance(Time::unscaledDeltaTime());
    if (CameraBrain* brain = CameraBrain::Main())
        if (brain->isActiveAndEnabled()) brain->Place(Time::deltaTime(), Time::unscaledDeltaTime());
}

}  // namespace engine
