// Component storage: get-or-add, starting values, auto-reset and reuse of storage.
#include "ecs/pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "ecs/world.h"

namespace {

struct Damage {
    int amount;
    bool ignore;
};
// AutoReset subtracts instead of assigning, so the result tells what it started from: 0 gives -1,
// while a leftover 40 would give 39.
struct Counter {
    int cached;
    void AutoReset() { cached -= 1; }
};
struct WithList {
    int n;
    std::vector<int> items;
    // Clearing a vector keeps its capacity, so a reused record holds on to its buffer, and the
    // reserve is needed only for a record that never had one.
    void AutoReset() {
        items.clear();
        if (items.capacity() == 0) items.reserve(4);
    }
};
struct Handles {
    ecs::Entity target;
    float* ref;
};

TEST(Pool, GetTwiceReturnsTheSameRecordSoAdditionsSum) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    e.Get<Damage>().amount += 3;
    e.Get<Damage>().amount += 4;
    EXPECT_EQ(e.Get<Damage>().amount, 7);
}

TEST(Pool, NewComponentStartsZeroedWithNullHandlesAndEmptyReferences) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    const Handles& h = e.Get<Handles>();
    EXPECT_TRUE(h.target.IsNull());
    EXPECT_EQ(h.ref, nullptr);
    EXPECT_EQ(e.Get<Damage>().amount, 0);
    EXPECT_FALSE(e.Get<Damage>().ignore);
}

TEST(Pool, AutoResetRunsAfterZeroingOnEveryNewComponent) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    EXPECT_EQ(e.Get<Counter>().cached, -1);
    e.Get<Counter>().cached = 40;
    // Counter is the entity's only component, so deleting it ends the entity too and frees the id
    // for the next one.
    e.Del<Counter>();
    ecs::Entity again = w.NewEntity();  // recycles the id and its slot
    ASSERT_EQ(again.id, e.id);
    EXPECT_EQ(again.Get<Counter>().cached, -1);
}

TEST(Pool, ReusedSlotShowsNoEarlierValuesButKeepsListStorage) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    WithList& first = e.Get<WithList>();
    EXPECT_GE(first.items.capacity(), 4u);
    first.n = 9;
    for (int i = 0; i < 100; ++i) first.items.push_back(i);
    // Read after the pushes: growing past the reserved 4 moves the buffer, so an earlier pointer
    // would be stale.
    const int* storage = first.items.data();
    e.Destroy();

    ecs::Entity next = w.NewEntity();
    ASSERT_EQ(next.id, e.id);
    WithList& reused = next.Get<WithList>();
    EXPECT_EQ(reused.n, 0);
    EXPECT_TRUE(reused.items.empty());
    // A capacity of 4 here would mean the list was built anew instead of cleared.
    EXPECT_GE(reused.items.capacity(), 100u);
    EXPECT_EQ(reused.items.data(), storage);
}

TEST(Pool, ReferenceStaysValidWhileOtherEntitiesGainTheType) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    Damage& d = e.Get<Damage>();
    // Enough new records to make the storage grow. Had growth moved the old records, the write
    // through d would miss the one that Get returns.
    for (int i = 0; i < 5000; ++i) w.NewEntity().Get<Damage>().amount = i;
    d.amount = 77;
    EXPECT_EQ(e.Get<Damage>().amount, 77);
}

// Pages hold a fixed number of bytes, so a page holds thousands of small components and a single
// big one: each entity keeps its own value across the page boundaries of either.
struct Tiny {
    char value;
};
struct Small {
    int value;
    int rest;
};
// About 24,000 bytes with a 4-byte int, against 1 byte for Tiny.
struct Huge {
    int value;
    int rest[6000];
};
// Writes all values first and reads them back in a second loop, so a later entity that shares
// memory with an earlier one shows up as a wrong value. T needs a member called value.
template <class T>
void ExpectEachEntityKeepsItsValue(int entities) {
    ecs::World w;
    std::vector<ecs::Entity> es;
    for (int i = 0; i < entities; ++i) {
        es.push_back(w.NewEntity());
        // The remainder is at most 99, which fits even a signed char.
        es.back().Get<T>().value = static_cast<decltype(T::value)>(i % 100);
    }
    for (int i = 0; i < entities; ++i) ASSERT_EQ(es[static_cast<std::size_t>(i)].Get<T>().value, i % 100) << i;
}
TEST(Pool, SmallAndBigComponentsKeepEachEntitysValueAcrossPages) {
    ExpectEachEntityKeepsItsValue<Tiny>(40'000);
    ExpectEachEntityKeepsItsValue<Small>(10'000);
    ExpectEachEntityKeepsItsValue<Huge>(50);
}

TEST(Pool, DeleteOfAbsentComponentChangesNothing) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    e.Get<Damage>();
    // Counter was never added to this entity, so the call must neither fail nor disturb Damage.
    e.Del<Counter>();
    EXPECT_TRUE(e.IsAlive());
    EXPECT_TRUE(e.Has<Damage>());
}

}  // namespace
