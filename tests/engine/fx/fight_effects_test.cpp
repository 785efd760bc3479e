// The fight's screen effects: damage numbers come from a fixed pool and merge when hits land together,
// shockwaves grow out to their radius and go, and a flashed renderer draws white for a moment only.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/time.h"
#include "engine/fx/floating_numbers.h"
#include "engine/fx/shockwave.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

constexpr glm::vec4 kYellow{1, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};

std::vector<WorldText> Draws(const FloatingNumbers& n) {
    std::vector<WorldText> out;
    n.AppendDraws(out);
    return out;
}

TEST(FloatingNumbers, HitsThatLandTogetherMergeIntoOneSumAndOthersStandApart) {
    FloatingNumbers n;
    n.Add({0, 2, 0}, 2, kYellow);
    n.Add({0.3f, 2, 0}, 3, kYellow);  // the same moment, close by: one number
    n.Add({0.3f, 2, 0}, 4, kRed);     // another side's colour stays its own
    n.Add({9, 2, 0}, 1, kYellow);     // far away: its own
    const auto draws = Draws(n);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_STREQ(draws[0].text, "5");
    n.Advance(FloatingNumbers::kMergeTime + 0.01f);
    n.Add({0, 2, 0}, 2, kYellow);  // later: a new number
    EXPECT_EQ(n.liveCount(), 4);
}

TEST(FloatingNumbers, AFullPoolGivesTheOldestSlotAndNumbersRiseFadeAndGo) {
    FloatingNumbers n;
    for (int i = 0; i < FloatingNumbers::kSlots + 10; ++i) {
        n.Add({static_cast<float>(i) * 5, 0, 0}, i + 1, kYellow);
        n.Advance(0.01f);
    }
    EXPECT_EQ(n.liveCount(), FloatingNumbers::kSlots);
    const auto draws = Draws(n);
    for (const WorldText& t : draws) EXPECT_GT(std::atoi(t.text), 10) << "the oldest went first";
    n.Advance(FloatingNumbers::kLifetime * 0.8f);
    for (const WorldText& t : Draws(n)) {
        EXPECT_GT(t.position.y, 0.0f);
        EXPECT_LT(t.color.w, 1.0f);
    }
    n.Advance(FloatingNumbers::kLifetime);
    EXPECT_EQ(n.liveCount(), 0);
    n.Add({0, 0, 0}, 0, kYellow);  // nothing landed: nothing shown
    EXPECT_EQ(n.liveCount(), 0);
}

TEST(Shockwaves, ARingGrowsOutToItsRadiusAndEnds) {
    Shockwaves w;
    w.Start({1, 0, 2}, 6.0f, 0.5f, {1, 1, 1, 1});
    float last = 0;
    for (int step = 1; step < 5; ++step) {
        w.Advance(0.1f);
        std::vector<Billboard> b;
        w.AppendDraws(b);
        ASSERT_FALSE(b.empty());
        const float r = glm::length(glm::vec2(b[0].position.x - 1, b[0].position.z - 2));
        EXPECT_GT(r, last);
        EXPECT_LE(r, 6.0f + 1e-4f);
        last = r;
    }
    w.Advance(0.2f);
    EXPECT_EQ(w.liveCount(), 0);
}

TEST(MeshRendererFlash, AFlashedFigureDrawsWhiteForItsTimeThenItsOwnLook) {
    Time::Reset();
    const Material* red = Materials::Define("flash_test_red", {1, 0, 0, 1});
    Scene scene("test");
    GameObject* root = scene.CreateObject("figure");
    GameObject* arm = scene.CreateObject("arm");
    arm->transform()->SetParent(root->transform());
    auto* a = arm->AddComponent<MeshRenderer>();
    a->materials = {red};
    MeshRenderer::FlashAll(*root, 0.1f);
    EXPECT_NE(a->ItemAt(glm::mat4(1)).material, red->id);
    Time::BeginFrame(0.2f);
    EXPECT_EQ(a->ItemAt(glm::mat4(1)).material, red->id);
}

}  // namespace
}  // namespace engine
