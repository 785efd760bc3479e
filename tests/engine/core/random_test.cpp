// The shared random generator: seeded repeatability and the ends of both draws.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Alternates whole-number and fractional draws, so a repeated sequence shows that both kinds
// advance the same seeded state.
std::vector<float> Draws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i % 2 ? engine::Random::Value() : float(engine::Random::Range(0, 1000)));
    return out;
}

TEST(Random, TheSameSeedRepeatsTheSameSequence) {
    engine::Random::Seed(1234);
    std::vector<float> first = Draws(64);
    engine::Random::Seed(1234);
    EXPECT_EQ(Draws(64), first);
    engine::Random::Seed(1235);
    EXPECT_NE(Draws(64), first);
}

TEST(Random, ValueReachesBothEndsExactly) {
    // Seeds found by search: the first draw after each lands on an end.
    engine::Random::Seed(60419913);
    // Exact comparison is intended: the range of Value() is closed, and both 0 and 1 can be drawn.
    EXPECT_EQ(engine::Random::Value(), 0.0f);
    engine::Random::Seed(40838795);
    EXPECT_EQ(engine::Random::Value(), 1.0f);
    engine::Random::Seed(8);
    for (int i = 0; i < 10000; ++i) {
        float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, RangeGivesEveryValueFromMinToBelowMax) {
    engine::Random::Seed(77);
    std::set<int> seen;
    // Five values are possible, and in 2000 draws the chance of missing one is negligible. The
    // fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty range gives its minimum, and so does a reversed one.
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    EXPECT_EQ(engine::Random::Range(5, 1), 5);
    std::set<int> wide;
    // The span, 2^32 - 1, does not fit a signed int. A range that overflowed would show up as few
    // distinct values.
    for (int i = 0; i < 64; ++i) wide.insert(engine::Random::Range(INT32_MIN, INT32_MAX));
    EXPECT_GT(wide.size(), 60u);
    EXPECT_EQ(wide.count(INT32_MAX), 0u);
}

}  // namespace
