// Random helpers: weighted choice, picks, the unbiased shuffle, errors on empty collections.
#include "game/util/list_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"

namespace {

using client::ListExtension;

// Get weighs the item passed as its argument and not its own object, so a single Item can report
// the weight of each entry in a list.
struct Item : ListExtension::IPropability<Item> {
    float weight = 0;
    explicit Item(float w) : weight(w) {}
    float Get(const Item& item) const override { return item.weight; }
};

TEST(ListExtension, ChooseIdWalksTheWeightsWithTheScaledRandomValue) {
    const std::vector<float> weights{1, 0, 3};
    struct Case {
        float u;
        int expected;
    };
    // The weights sum to 4. With u = 0.2 the scaled value 0.8 falls inside the first weight; with
    // 0.3 it is 1.2, which passes the first weight and the zero one and lands at index 2. The ends
    // 0 and 1 must still give a valid index.
    for (Case c : {Case{0.2f, 0}, Case{0.3f, 2}, Case{1.0f, 2}, Case{0.0f, 0}}) {
        EXPECT_EQ(ListExtension::ChooseIdWith(weights, c.u), c.expected) << "u = " << c.u;
    }
    EXPECT_EQ(ListExtension::ChooseIdWith(std::vector<float>{}, 0.5f), -1);
}

TEST(ListExtension, ChooseIdOverItemsAsksTheFirstItemForEveryWeight) {
    const std::vector<Item> items{Item(1), Item(0), Item(3)};
    EXPECT_EQ(ListExtension::ChooseIdWith(items, 0.3f), 2);
    // The same call must also take a list of pointers: 0.2 * 4 = 0.8 stays within the first
    // weight.
    std::vector<const Item*> pointers{&items[0], &items[1], &items[2]};
    EXPECT_EQ(ListExtension::ChooseIdWith(pointers, 0.2f), 0);
}

TEST(ListExtension, ChooseIdDrawsOnceEvenForAnEmptyList) {
    engine::Random::Seed(11);
    EXPECT_EQ(ListExtension::ChooseId(std::vector<float>{}), -1);
    float next = engine::Random::Value();
    engine::Random::Seed(11);
    // This discarded draw stands in for the one ChooseId made. The values that follow match only
    // if ChooseId moved the generator on by exactly one Value call.
    engine::Random::Value();
    EXPECT_EQ(engine::Random::Value(), next);
}

TEST(ListExtension, ChooseNeverPicksAZeroWeightInside) {
    engine::Random::Seed(3);
    std::array<float, 3> weights{2, 0, 1};
    for (int i = 0; i < 500; ++i) EXPECT_NE(ListExtension::ChooseId(weights), 1);
    std::vector<Item> items{Item(0), Item(5)};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ListExtension::Choose(items).weight, 5);
}

TEST(ListExtension, PicksFailWithAClearErrorOnAnEmptyCollection) {
    std::vector<Item> none;
    std::vector<int> empty;
    EXPECT_THROW(ListExtension::Choose(none), std::out_of_range);
    EXPECT_THROW(ListExtension::GetRandItem(empty), std::out_of_range);
    EXPECT_THROW(ListExtension::GetLastItem(empty), std::out_of_range);
    EXPECT_NO_THROW(ListExtension::Shuffle(empty));
}

TEST(ListExtension, GetRandItemCoversEveryItemAndGetLastItemIsTheLast) {
    engine::Random::Seed(5);
    std::vector<int> items{10, 20, 30};
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[ListExtension::GetRandItem(items)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(ListExtension::GetLastItem(items), 30);
    int arr[] = {1, 2};
    EXPECT_EQ(ListExtension::GetLastItem(arr), 2);
}

TEST(ListExtension, ShuffleOfOneItemDrawsOnceAndChangesNothing) {
    engine::Random::Seed(21);
    std::array<int, 1> one{42};
    ListExtension::Shuffle(one);
    float next = engine::Random::Value();
    engine::Random::Seed(21);
    // Shuffle of one item must use up the same draw as this Range call, or code that draws after
    // it would see a shifted sequence.
    engine::Random::Range(0, 1);
    EXPECT_EQ(engine::Random::Value(), next);
    EXPECT_EQ(one[0], 42);
}

TEST(ListExtension, ShuffleMakesEveryOrderEquallyLikely) {
    // The whole-range swap gives orders of three with odds 4/27 to 5/27; this one gives 1/6 each.
    engine::Random::Seed(99);
    std::map<std::vector<int>, int> counts;
    const int trials = 60000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> v{0, 1, 2};
        ListExtension::Shuffle(v);
        ++counts[v];
    }
    // An order that did not come up has no entry in the map, so the loop below could not notice
    // it.
    ASSERT_EQ(counts.size(), 6u);
    // Each order is expected 10000 times with a standard deviation near 91, so 400 leaves room for
    // chance. Odds of 4/27 or 5/27 would give about 8889 or 11111 and fail.
    for (const auto& [order, n] : counts) EXPECT_NEAR(n, trials / 6, 400) << order[0] << order[1] << order[2];
}

TEST(ListExtension, ShuffleWithTheSameSeedGivesTheSameOrder) {
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7}, b = a;
    engine::Random::Seed(7);
    ListExtension::Shuffle(a);
    engine::Random::Seed(7);
    ListExtension::Shuffle(b);
    EXPECT_EQ(a, b);
    // Equal results alone would also pass if both shuffles lost or repeated an item; sorting shows
    // that the items are still the same eight.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
