#pragma once
// Easing curves for tweens, chosen per call: Ease::OutQuad starts fast and settles.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutBounce,
};

// The eased progress for a linear progress p in 0..1 (0 and 1 map to themselves).
float Evaluate(Ease ease, float p);

}  // namespace engine
