#pragma once
// A virtual camera: a candidate pose for the main camera. It follows `follow` at the transposer's
// offset (world axes, metres) and looks at `lookAt`; without them it keeps its own object's position
// or rotation. The CameraBrain gives the main camera the pose of the live one: the enabled camera of
// highest priority (the latest enabled among equals).
//
//   {"type": "VirtualCamera", "priority": 10, "follow": {"ref": "Hero"}, "lookAt": {"ref": "Hero"},
//    "followOffset": [0, 6, -6]}
//   vcam->GetTransposer()->followOffset.y = 9;      // the game raises the follow camera
//   deathCam->priority = 11;                         // and cuts to another
//
// Framing by the screen's shape: "lookAtOffset": [0, 0, 4] aims 4 m ahead of the hero;
// "portraitOffset" and "portraitLookAtOffset" take over when the screen stands upright.
#include <span>

#include "engine/camera/camera_pose.h"
#include "engine/camera/transposer.h"
#include "engine/scene/behaviour.h"

namespace engine {

class VirtualCamera : public Behaviour, public Transposer {
  public:
    int priority = 10;
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    float fieldOfView = 50.0f;
    // The camera aims this far past `lookAt` (world metres), so that the screen goes to what lies
    // ahead of the target rather than the ground behind it.
    glm::vec3 lookAtOffset{0.0f};
    // On a screen taller than wide (a phone held upright sees a narrow slice of the world) the camera
    // stands this much further from where the follow offset puts it, and aims at lookAt plus
    // portraitLookAtOffset instead; the follow offset itself stays what the game sets.
    glm::vec3 portraitOffset{0.0f};
    glm::vec3 portraitLookAtOffset{0.0f};

    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other);

    Transposer* GetTransposer() { return this; }
    // The pose for this frame; also moves the camera's own object there.
    CameraPose UpdatePose(float dt);
    const CameraPose& Pose() const { return pose_; }
    unsigned long long enableOrder() const { return enableOrder_; }

    // The enabled virtual cameras on active objects.
    static std::span<VirtualCamera* const> Active();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    CameraPose pose_;
    bool placed_ = false;
    unsigned long long enableOrder_ = 0;
};

}  // namespace engine
