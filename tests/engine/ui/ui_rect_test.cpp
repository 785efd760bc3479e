/*
 * Checks the two computations that place widgets on a screen, against results worked out by hand.
 * One turns anchors, pivot, offset and size into a rectangle inside a parent; the other gives the
 * factor that fits a reference resolution to the real screen. That factor multiplies offsets and
 * sizes but not the parent rectangle, which is already at its final size.
 */
#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(ResolveRect, AnchorsPivotAndScaleTable) {
    const UiRect parent{{100, 50}, {500, 250}};  // 400 x 200
    struct Case {
        const char* what;
        RectLayout layout;
        float scale;
        glm::vec2 min, max;
    };
    // The second row traced: anchor (0, 1) falls on (100, 250), the offset doubles to (20, -20)
    // and puts the pivot at (120, 230), and the doubled 100 x 40 size extends from there to give
    // (120, 190) to (220, 230).
    const Case cases[] = {
        {"centred fixed size",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}},
         1.0f,
         {250, 130},
         {350, 170}},
        {"bottom-left corner, pivot at its corner",
         {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}},
         2.0f,
         {120, 190},
         {220, 230}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         1.0f,
         {110, 60},
         {490, 240}},
        {"stretched width only, scaled height",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}},
         2.0f,
         {100, 190},
         {500, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRect(ResolveRect(c.layout, parent, c.scale), c.min, c.max);
    }
}

TEST(CanvasScaler, MatchesWidthHeightOrBlendAndSurvivesZeroSizes) {
    CanvasScaler s{{1920, 1080}, 0.0f};
    // The width ratio is 960 / 1920 = 0.5 and the height ratio 1; weight 0 takes the first and
    // weight 1 the second.
    EXPECT_FLOAT_EQ(s.ScaleFor({960, 1080}), 0.5f);
    s.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(s.ScaleFor({960, 1080}), 1.0f);
    s.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(s.ScaleFor({960, 1080}), 0.70711f, 1e-4f);  // geometric mean of 0.5 and 1
    EXPECT_FLOAT_EQ(s.ScaleFor({3840, 2160}), 2.0f);
    EXPECT_FLOAT_EQ(s.ScaleFor({0, 0}), 1.0f);  // a minimised window
    s.referenceResolution = {0, 1080};
    EXPECT_FLOAT_EQ(s.ScaleFor({1280, 720}), 1.0f);
}

}  // namespace
}  // namespace engine
