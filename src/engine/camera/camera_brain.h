#pragma once
// The camera brain sits on the main camera's object and places it, every frame after all updates,
// at the pose of the live virtual camera (and gives the Camera there its field of view), blending
// over `defaultBlend` seconds (real time) when the live camera changes.
//
//   {"name": "Main Camera", "components": [{"type": "CameraBrain", "defaultBlend": 0.8}]}
#include <vector>

#include "engine/camera/internal/camera_blender.h"
#include "engine/scene/behaviour.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Behaviour {
  public:
    float defaultBlend = 0.8f;

    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) : Behaviour(other), defaultBlend(other.defaultBlend) {}

    // The brain of the running scene (the last one enabled), or null.
    static CameraBrain* Main();

    // Places the main camera; `dt` scaled (camera damping), `unscaledDt` real (blends).
    void Place(float dt, float unscaledDt);
    VirtualCamera* Live() const { return live_; }
    bool Blending() const { return blender_.Blending(); }
    const CameraPose& Output() const { return blender_.Output(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    CameraBlender blender_;
    VirtualCamera* live_ = nullptr;
    std::vector<CameraCandidate> candidates_;
};

}  // namespace engine
