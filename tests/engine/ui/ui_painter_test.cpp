// The UI canvas's draw list reaches the HUD flipped to top-left pixels, with its fill cut kept and
// the joystick shown only while held.
#include "engine/ui/internal/ui_painter.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PaintUi, FlipsRectsAndUvsToTopLeftOrigin) {
    UiDrawList ui;
    UiDrawItem bar;
    bar.rect = {{10, 20}, {50, 30}};  // bottom-left origin on a 100 px high screen
    bar.uvMin = {0.0f, 0.0f};
    bar.uvMax = {0.4f, 1.0f};
    ui.items.push_back(bar);
    Canvas2D out;
    PaintUi(ui, {200, 100}, &out);
    ASSERT_EQ(out.vertices().size(), 4u);
    EXPECT_EQ(out.vertices()[0].position, glm::vec2(10, 70));  // top-left corner
    EXPECT_EQ(out.vertices()[2].position, glm::vec2(50, 80));
    EXPECT_EQ(out.vertices()[2].uv, glm::vec2(0.4f, 1.0f));
}

TEST(PaintUi, DrawsTheJoystickOnlyWhileVisible) {
    UiDrawList ui;
    ui.joysticks.push_back({false, {100, 100}, 60, {120, 100}, 24, 0});
    Canvas2D out;
    PaintUi(ui, {400, 300}, &out);
    EXPECT_TRUE(out.empty());
    ui.joysticks[0].visible = true;
    PaintUi(ui, {400, 300}, &out);
    // Base disc, ring, knob.
    ASSERT_EQ(out.vertices().size(), 12u);
    const UiVertex& knob = out.vertices()[8];
    EXPECT_EQ(knob.position - knob.local, glm::vec2(120, 200)) << "knob centre, flipped";
}

TEST(PaintUi, TheJoystickTakesItsPlaceAmongTheWidgets) {
    // The HUD under it, then the joystick, then a card shown above both.
    UiDrawList ui;
    UiDrawItem hud, card;
    hud.rect = {{0, 0}, {10, 10}};
    card.rect = {{50, 50}, {350, 250}};
    ui.items = {hud, card};
    ui.joysticks.push_back({true, {100, 100}, 60, {120, 100}, 24, 1});
    Canvas2D out;
    PaintUi(ui, {400, 300}, &out);
    ASSERT_EQ(out.vertices().size(), 4u + 12u + 4u);
    EXPECT_EQ(out.vertices()[16].position, glm::vec2(50, 50)) << "the card comes last, over the joystick";
}

}  // namespace
}  // namespace engine
