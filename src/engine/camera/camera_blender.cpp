/*
 * Chooses the live camera by priority, then order, and eases the output towards its pose. Camera
 * ids are only compared, never dereferenced.
 */
#include "engine/camera/internal/camera_blender.h"

namespace engine {

int PickLiveCamera(std::span<const CameraCandidate> candidates) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const CameraCandidate& c = candidates[i];
        if (best < 0 || c.priority > candidates[best].priority ||
            (c.priority == candidates[best].priority && c.order > candidates[best].order))
            best = i;
    }
    return best;
}

CameraPose CameraBlender::Update(const void* live, const CameraPose& livePose, float dt) {
    if (live == nullptr) {
        // No camera at all: the main camera stays where it is.
        live_ = nullptr;
        blending_ = false;
        return output_;
    }
    if (live != live_) {
        const bool blend = hasOutput_ && blendTime > 0.0f;
        // Taken from the output, not the old camera's pose, so a switch in mid-blend continues
        // from the view on screen.
        from_ = output_;
        live_ = live;
        blending_ = blend;
        elapsed_ = 0.0f;
        if (!blend) {
            output_ = livePose;
            hasOutput_ = true;
            return output_;
        }
    }
    if (blending_) {
        elapsed_ += dt > 0.0f ? dt : 0.0f;
        // Ending the blend here also keeps a blendTime set to 0 in mid-blend from reaching the
        // division below.
        if (elapsed_ >= blendTime) blending_ = false;
    }
    output_ = blending_ ? BlendPoses(from_, livePose, elapsed_ / blendTime) : livePose;
    hasOutput_ = true;
    return output_;
}

}  // namespace engine
