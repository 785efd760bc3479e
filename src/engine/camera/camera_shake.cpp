/*
 * Keeps one strength that kicks raise and time lowers, and turns it into a sideways and vertical
 * offset of the view.
 */
#include "engine/camera/camera_shake.h"

#include <algorithm>
#include <cmath>

namespace engine {

CameraShake& CameraShake::Global() {
    static CameraShake shake;
    return shake;
}

void CameraShake::Kick(float strength) {
    if (!enabled || strength <= 0) return;
    strength_ = std::min(strength_ + strength, 1.0f);
}

void CameraShake::Advance(float unscaledDt) {
    if (strength_ <= 0) return;
    clock_ += unscaledDt;
    // At the default decay of 2.5 a full shake is gone after 0.4 s.
    strength_ = std::max(strength_ - decay * unscaledDt, 0.0f);
}

CameraView CameraShake::Apply(CameraView view) const {
    if (!enabled || strength_ <= 0) return view;
    // Squared: small kicks stay subtle, big ones read as big.
    const float a = maxAmplitude * strength_ * strength_;
    const glm::vec3 right = view.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = view.rotation * glm::vec3(0, 1, 0);
    const float x = std::sin(clock_ * 47.0f) + 0.5f * std::sin(clock_ * 83.0f + 1.3f);
    const float y = std::sin(clock_ * 59.0f + 0.7f) + 0.5f * std::sin(clock_ * 97.0f + 2.1f);
    // Each sum of sines peaks at 1.5 at most, so the division keeps each axis within a: strength
    // 0.4 gives 0.35 * 0.16 = 0.056 m.
    view.position += (right * x + up * y) * (a / 1.5f);
    return view;
}

}  // namespace engine
