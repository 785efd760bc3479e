// Rotation arcs prepared at load blend exactly as glm::slerp does, so that clips pose figures the same.
#include "engine/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/anim/controller_loader.h"
#include "engine/anim/state_behaviour_registry.h"
#include "engine/scene/transform.h"

namespace {

bool SameBits(glm::quat a, glm::quat b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSlerpAsGlm(glm::quat from, glm::quat to) {
    engine::RotationKey a{0, from, {}}, b{1, to, engine::ArcFrom(from, to)};
    for (int i = 0; i <= 64; ++i) {
        float f = static_cast<float>(i) / 64;
        EXPECT_TRUE(SameBits(engine::Slerp(a, b, f), glm::slerp(from, to, f))) << "at f = " << f;
    }
}

TEST(RotationArc, BlendsBitForBitAsGlmSlerp) {
    const glm::vec3 pairs[][2] = {
        {{0, 0, 0}, {0, 0, 0}},           // the same key: the linear path
        {{10, 0, 0}, {10.0001f, 0, 0}},   // too close for a sine
        {{0, 0, 0}, {-130, 0, -10}},      // a wide swing
        {{0, 170, 0}, {0, -170, 0}},      // the short way round needs the far key negated
        {{35, -20, 5}, {-40, 60, 90}},
    };
    for (const auto& p : pairs) ExpectSlerpAsGlm(engine::EulerToQuat(p[0]), engine::EulerToQuat(p[1]));
}

TEST(RotationArc, ShippedClipsBlendAsGlmSlerp) {
    engine::StateBehaviourRegistry none;
    auto r = engine::LoadAnimatorController(
        std::filesystem::path(ECHO_SOURCE_DIR) / "content/animators/hero.json", none);
    ASSERT_TRUE(r.ok()) << r.error;
    for (const engine::AnimClip& clip : r.controller->clips)
        for (const engine::AnimTrack& track : clip.tracks)
            for (int k = 1; k < track.rotationCount; ++k) {
                const auto& a = clip.rotationKeys[static_cast<std::size_t>(track.firstRotation + k - 1)];
                const auto& b = clip.rotationKeys[static_cast<std::size_t>(track.firstRotation + k)];
                for (int i = 0; i <= 16; ++i) {
                    float f = static_cast<float>(i) / 16;
                    EXPECT_TRUE(SameBits(engine::Slerp(a, b, f), glm::slerp(a.rotation, b.rotation, f)))
                        << clip.name << " key " << k << " at f = " << f;
                }
            }
}

}  // namespace
