#pragma once
// A small, decaying shake of the drawn view. It moves only what the frame is seen from (the camera
// module's draw source adds it after the brain has placed the camera), never the camera's transform,
// so nothing that reads the camera in the game sees it and game time is untouched. Kicks add up to a
// ceiling and fade in real time; the wobble is a sum of sines of that clock, not the game's random.
//
//   engine::CameraShake::Global().Kick(0.4f);      // a heavy hit
//   engine::CameraShake::Global().enabled = false;  // the player's setting
#include "engine/render/camera_view.h"

namespace engine {

class CameraShake {
  public:
    bool enabled = true;
    float maxAmplitude = 0.35f;  // metres at full strength
    float decay = 2.5f;          // strength lost per second

    static CameraShake& Global();

    // Adds `strength` (0..1, capped at 1 in total).
    void Kick(float strength);
    void Advance(float unscaledDt);
    // The view moved by the shake of this moment (unchanged when off or at rest).
    CameraView Apply(CameraView view) const;
    float strength() const { return strength_; }
    void Reset() { strength_ = 0; clock_ = 0; }

  private:
    float strength_ = 0;
    float clock_ = 0;
};

}  // namespace engine
