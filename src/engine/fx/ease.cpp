/*
 * Runs tweeny's easing functions from 0 to 1, so the result is an eased fraction that the caller
 * applies to its own range.
 */
#include "engine/fx/ease.h"

#include <algorithm>

#include <tweeny/easing.h>

namespace engine {

float Evaluate(Ease ease, float p) {
    // A timer that overshoots its duration lands exactly on the end of the curve.
    p = std::clamp(p, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(p, 0.0f, 1.0f);
        case Ease::InQuad:
            return E::quadraticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuad:
            return E::quadraticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(p, 0.0f, 1.0f);
        case Ease::InCubic:
            return E::cubicIn.run(p, 0.0f, 1.0f);
        case Ease::OutCubic:
            return E::cubicOut.run(p, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(p, 0.0f, 1.0f);
        case Ease::InSine:
            return E::sinusoidalIn.run(p, 0.0f, 1.0f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(p, 0.0f, 1.0f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
        // This curve rises above 1 before it settles, so callers must not count on a result within
        // 0..1.
        case Ease::OutBack:
            return E::backOut.run(p, 0.0f, 1.0f);
        case Ease::OutBounce:
            return E::bounceOut.run(p, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return p;
}

}  // namespace engine
