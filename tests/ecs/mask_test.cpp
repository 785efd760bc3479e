// A mask holds every component bit a world may use, the top ones as well as the first.
#include "ecs/mask.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Mask, EveryBitUpToTheLastIsHeldTestedAndVisitedInOrder) {
    const int bits[] = {0, 63, 64, 127, 128, ecs::kMaxComponentTypes - 1};
    ecs::Mask m;
    for (int b : bits) m.Set(b);
    std::vector<int> seen;
    m.ForEach([&](int b) { seen.push_back(b); });
    EXPECT_EQ(seen, std::vector<int>(std::begin(bits), std::end(bits)));
    for (int b : bits) EXPECT_TRUE(m.Test(b)) << b;
    EXPECT_FALSE(m.Test(ecs::kMaxComponentTypes - 2));

    ecs::Mask top, none;
    top.Set(ecs::kMaxComponentTypes - 1);
    EXPECT_TRUE(m.Matches(top, none));
    EXPECT_FALSE(m.Matches(none, top));
    EXPECT_TRUE(m.Intersects(top));
    m.Reset(ecs::kMaxComponentTypes - 1);
    EXPECT_FALSE(m.Intersects(top));
    EXPECT_FALSE(m.IsEmpty());
}

}  // namespace
