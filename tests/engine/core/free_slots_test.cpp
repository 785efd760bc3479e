// Freed slots come back last-freed first before the records grow; generations never hand out 0.
#include "engine/core/internal/free_slots.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FreeSlots, ReusesTheLastFreedSlotBeforeGrowing) {
    std::vector<int> records;
    FreeSlots slots;
    EXPECT_EQ(slots.Take(records), 0u);
    EXPECT_EQ(slots.Take(records), 1u);
    EXPECT_EQ(slots.Take(records), 2u);
    slots.Give(0);
    slots.Give(2);
    EXPECT_EQ(slots.Take(records), 2u);
    EXPECT_EQ(slots.Take(records), 0u);
    EXPECT_EQ(slots.Take(records), 3u);
    EXPECT_EQ(records.size(), 4u);
}

TEST(FreeSlots, GenerationsWrapPastZero) {
    EXPECT_EQ(FreeSlots::NextGeneration(0), 1u);
    EXPECT_EQ(FreeSlots::NextGeneration(41), 42u);
    EXPECT_EQ(FreeSlots::NextGeneration(0xFFFFFFFFu), 1u);
}

}  // namespace
}  // namespace engine
