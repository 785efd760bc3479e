// Float text both ways, as the command line and input scripts read and write it; the browser build
// runs the same table against its own conversions.
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FloatCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; the refused rows just fill it with 0.
    float value;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadFloatText : public testing::TestWithParam<FloatCase> {};

TEST_P(ReadFloatText, TakesTheWholeTextOrNothing) {
    const FloatCase& c = GetParam();
    // A marker value that no row of the table yields, so any write on refusal shows.
    float v = -7.0f;
    EXPECT_EQ(engine::ReadFloatText(c.text, v), c.ok);
    EXPECT_FLOAT_EQ(v, c.ok ? c.value : -7.0f) << "a refused text leaves the value alone";
}

// The refused rows fix how strict the reader is: no plus sign, no space on either side, no
// trailing characters, no hexadecimal. 1e99 is well formed but beyond the largest float, about
// 3.4e38, and is refused rather than turned into infinity.
INSTANTIATE_TEST_SUITE_P(Texts, ReadFloatText,
                         testing::Values(FloatCase{"0.02", true, 0.02f}, FloatCase{"-1.5", true, -1.5f},
                                         FloatCase{"1e3", true, 1000.0f}, FloatCase{"7", true, 7.0f},
                                         FloatCase{"", false, 0}, FloatCase{"-", false, 0},
                                         FloatCase{"+1", false, 0}, FloatCase{" 1", false, 0},
                                         FloatCase{"1 ", false, 0}, FloatCase{"1x", false, 0},
                                         FloatCase{"0x10", false, 0}, FloatCase{"1e99", false, 0}));

// Plain widening of 0.02f gives a double slightly below 0.02, which would fail these exact
// comparisons. One third needs eight digits to read back to the same float, hence 0.33333334.
TEST(ShortestDouble, IsTheShortestTextThatReadsBackToTheFloat) {
    EXPECT_EQ(engine::ShortestDouble(0.02f), 0.02);
    EXPECT_EQ(engine::ShortestDouble(-0.7f), -0.7);
    EXPECT_EQ(engine::ShortestDouble(1.0f / 3.0f), 0.33333334);
    EXPECT_EQ(engine::ShortestDouble(1280.0f), 1280.0);
}

}  // namespace
