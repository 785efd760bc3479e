// The camera shake moves the drawn view a little, decays to rest, and does nothing when switched off.
#include "engine/camera/camera_shake.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Measures the shift of position alone, from a default view; any turning of the view is not
// counted.
float Moved(const CameraShake& s) {
    const CameraView still;
    return glm::length(s.Apply(still).position - still.position);
}

TEST(CameraShake, AKickMovesTheViewWithinItsAmplitudeAndDecaysToRest) {
    CameraShake s;
    s.Kick(0.7f);
    s.Kick(0.7f);
    // Two kicks of 0.7 would add up to 1.4.
    EXPECT_FLOAT_EQ(s.strength(), 1.0f) << "kicks add up to a ceiling";
    float most = 0;
    // Takes the largest shift over ten frames, since the shake may pass close to rest at any
    // single moment.
    for (int i = 0; i < 10; ++i) {
        s.Advance(0.016f);
        most = std::max(most, Moved(s));
    }
    EXPECT_GT(most, 0.01f);
    EXPECT_LE(most, s.maxAmplitude * 1.01f);
    s.Advance(1.0f);
    EXPECT_EQ(s.strength(), 0.0f);
    EXPECT_EQ(Moved(s), 0.0f);
}

TEST(CameraShake, SwitchedOffItNeitherTakesKicksNorMovesTheView) {
    CameraShake s;
    s.Kick(0.5f);
    s.Advance(0.05f);
    s.enabled = false;
    EXPECT_EQ(Moved(s), 0.0f) << "a shake under way stops showing at once";
    s.Kick(1.0f);
    s.enabled = true;
    // The first kick has decayed below 0.5 by now; adding the second would have lifted the
    // strength above it.
    EXPECT_LT(s.strength(), 0.5f) << "the kick while off was not taken";
}

}  // namespace
}  // namespace engine
