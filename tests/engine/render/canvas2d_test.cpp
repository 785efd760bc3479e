// HUD drawing on the CPU: fills crop instead of squeezing, text sits where its alignment says, and
// quads of one texture share a draw call.
#include "engine/render/canvas2d.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// Horizontal extent of every vertex of the canvas from vertex `from` on.
std::pair<float, float> Span(const Canvas2D& c, std::size_t from = 0) {
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = from; i < c.vertices().size(); ++i) {
        lo = std::min(lo, c.vertices()[i].position.x);
        hi = std::max(hi, c.vertices()[i].position.x);
    }
    return {lo, hi};
}

TEST(Canvas2D, FilledImageShowsItsLeftShareCroppedNotSqueezed) {
    struct Case {
        float fill;
        float right;  // expected right edge of a 100 px wide image at x = 20 (a whole one: and its rim)
    };
    for (Case c : {Case{1.0f, 121.0f}, Case{0.4f, 60.0f}, Case{1.7f, 121.0f}}) {
        Canvas2D canvas;
        canvas.Image({{20, 10}, {120, 30}}, kWhiteTexture, glm::vec4(1), c.fill, 10.0f);
        ASSERT_EQ(canvas.vertices().size(), 4u);
        EXPECT_FLOAT_EQ(Span(canvas).second, c.right) << "fill " << c.fill;
        EXPECT_FLOAT_EQ(canvas.vertices()[2].uv.x, (c.right - 20.0f) / 100.0f) << "a pixel, a pixel's uv";
        // The rounded shape is still the whole widget's, so its right caps stay hidden while filling.
        EXPECT_FLOAT_EQ(canvas.vertices()[0].halfSize.x, 50.0f);
    }
    Canvas2D empty;
    empty.Image({{20, 10}, {120, 30}}, kWhiteTexture, glm::vec4(1), 0.0f);
    empty.Image({{20, 10}, {120, 30}}, kWhiteTexture, glm::vec4(1), -0.5f);
    EXPECT_TRUE(empty.empty());
}

// The rim the shader softens reaches half a pixel past a shape; a quad that stopped at the shape
// would cut it off, and a circle between pixels would lose its top or bottom row.
TEST(Canvas2D, AShapesQuadTakesInItsSoftRimOnEverySide) {
    Canvas2D canvas;
    canvas.Circle({50.0f, 40.3f}, 8.0f, glm::vec4(1));
    ASSERT_EQ(canvas.vertices().size(), 4u);
    const UiVertex& low = canvas.vertices()[0];
    const UiVertex& high = canvas.vertices()[2];
    EXPECT_FLOAT_EQ(low.position.x, 41.0f);
    EXPECT_FLOAT_EQ(low.position.y, 31.3f);
    EXPECT_FLOAT_EQ(high.position.x, 59.0f);
    EXPECT_FLOAT_EQ(high.position.y, 49.3f);
    EXPECT_FLOAT_EQ(low.halfSize.x, 8.0f) << "the shape itself keeps its size";
    EXPECT_FLOAT_EQ(low.local.y, -9.0f);
}

TEST(Canvas2D, TextIsPlacedByItsAlignmentInsideTheBox) {
    ASSERT_NE(Font::Default(), nullptr) << "the DejaVu Sans font is missing (fonts-dejavu-core)";
    const Rect2 box{{100, 50}, {500, 90}};
    const float width = Font::Default()->Measure("Level 12", 24);
    ASSERT_GT(width, 40.0f);
    struct Case {
        TextAlign align;
        float left;
    };
    for (Case c : {Case{TextAlign::Left, 100}, Case{TextAlign::Center, 300 - width / 2},
                   Case{TextAlign::Right, 500 - width}}) {
        Canvas2D canvas;
        canvas.Text("Level 12", box, 24, glm::vec4(1), c.align);
        ASSERT_FALSE(canvas.empty());
        auto [lo, hi] = Span(canvas);
        // Glyph boxes sit inside the pen advance by a few pixels of side bearing.
        EXPECT_NEAR(lo, c.left, 4.0f);
        EXPECT_NEAR(hi, c.left + width, 4.0f);
        float top = 1e9f, bottom = -1e9f;
        for (const UiVertex& v : canvas.vertices()) {
            top = std::min(top, v.position.y);
            bottom = std::max(bottom, v.position.y);
        }
        EXPECT_GE(top, 50.0f);
        EXPECT_LE(bottom, 90.0f);
    }
}

TEST(Canvas2D, ConsecutiveQuadsOfOneTextureShareABatchInDrawingOrder) {
    Canvas2D canvas;
    canvas.Rect({{0, 0}, {10, 10}}, glm::vec4(1));
    canvas.Circle({50, 50}, 8, glm::vec4(1));
    canvas.Text("7/10", {{0, 0}, {100, 20}}, 16, glm::vec4(1));
    canvas.Ring({50, 50}, 30, 3, glm::vec4(1));
    ASSERT_EQ(canvas.batches().size(), 3u);
    EXPECT_EQ(canvas.batches()[0].texture, kWhiteTexture);
    EXPECT_EQ(canvas.batches()[0].indexCount, 12u);
    EXPECT_EQ(canvas.batches()[1].texture, kFontTexture);
    EXPECT_EQ(canvas.batches()[2].texture, kWhiteTexture);
    EXPECT_EQ(canvas.batches()[2].firstIndex + canvas.batches()[2].indexCount, canvas.indices().size());
    canvas.Clear();
    EXPECT_TRUE(canvas.empty());
    EXPECT_TRUE(canvas.batches().empty());
}

TEST(Font, MeasuresLinearlyWithSizeAndUnknownCharactersStillAdvance) {
    const Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(font->Measure("100%", 40), 2.0f * font->Measure("100%", 20), 1e-3f);
    EXPECT_GT(font->Measure("\xE2\x98\x83", 20), 0.0f) << "a snowman shows as '?' and takes room";
    EXPECT_EQ(font->Measure("", 20), 0.0f);
}

TEST(Font, WrapsAtSpacesWithinTheWidthAndKeepsALongWordWhole) {
    const Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    const std::string text = "the hero gathers clones while you hold the joystick";
    const float width = font->Measure("the hero gathers", 20) + 1;
    const std::vector<std::string> lines = font->Wrap(text, width, 20, "  ");
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "the hero gathers");
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("  ", 0), 0u) << lines[i];
    for (const std::string& l : lines) EXPECT_LE(font->Measure(l, 20), width) << l;
    EXPECT_EQ(font->Wrap("unbreakable", 1, 20), std::vector<std::string>{"unbreakable"});
    EXPECT_EQ(font->Wrap("", 100, 20), std::vector<std::string>{""});
}

TEST(Font, ANonFontFileIsAClearError) {
    const std::string path = std::string(ECHO_BINARY_DIR) + "/not_a_font.ttf";
    std::ofstream(path) << "hello";
    std::string error;
    EXPECT_EQ(Font::Load(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_EQ(Font::Load(path + ".missing", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codepoints;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xC3", {0xFFFD}},        // cut short at the end
        {"\xC3(", {0xFFFD, '('}},  // continuation missing
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},  // never a lead byte
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, &i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

}  // namespace
}  // namespace engine
