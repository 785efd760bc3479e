#pragma once
// The decision half of the camera brain: which virtual camera is live, and the pose the main camera
// takes from it. The live camera is the enabled one of highest priority; among equals the one
// enabled (or raised to that priority) last. When the live camera changes, the output blends from
// the pose the main camera had at that moment to the new camera's pose over `blendTime` seconds.
#include <span>

#include "engine/camera/camera_pose.h"

namespace engine {

struct CameraCandidate {
    const void* id = nullptr;  // identifies the camera across frames
    int priority = 0;
    unsigned long long order = 0;  // larger = became a contender later
};

// Index of the live candidate, or -1 when there is none.
int PickLiveCamera(std::span<const CameraCandidate> candidates);

class CameraBlender {
  public:
    float blendTime = 0.8f;  // seconds of unscaled time; 0 cuts

    // One frame: the live camera and the pose it wants. Returns the main camera's pose. The very
    // first camera is taken without a blend.
    CameraPose Update(const void* live, const CameraPose& livePose, float dt);

    const void* Live() const { return live_; }
    bool Blending() const { return blending_; }
    const CameraPose& Output() const { return output_; }

  private:
    const void* live_ = nullptr;
    bool hasOutput_ = false;
    bool blending_ = false;
    float elapsed_ = 0.0f;
    CameraPose from_;
    CameraPose output_;
};

}  // namespace engine
