// Filters: membership, sharing, walk order and the walk lock.
#include "ecs/filter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct A {
    int v;
};
struct B {
    int v;
};
struct C {};

using AB = ecs::Filter<ecs::Inc<A, B>>;
using ANotC = ecs::Filter<ecs::Inc<A>, ecs::Exc<C>>;

std::vector<int> Members(const auto& f) {
    std::vector<int> ids;
    for (int i = 0; i < f.GetEntitiesCount(); ++i) ids.push_back(f.GetEntity(i).id);
    return ids;
}

// Makes `change` either from inside a walk of `f` (so its membership changes are deferred) or directly.
void ChangeInWalkOrNot(auto& f, bool walking, const auto& change) {
    if (!walking) return change();
    for (int i : f) {
        if (i == 0) change();
    }
}

TEST(Filter, MembershipFollowsIncludedAndExcludedTypesAtOnce) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>, ecs::Exc<C>>();
    ecs::Entity e = w.NewEntity();
    e.Get<A>();
    EXPECT_EQ(f.GetEntitiesCount(), 1);
    e.Get<C>();
    EXPECT_TRUE(f.IsEmpty());
    e.Del<C>();
    EXPECT_EQ(f.GetEntitiesCount(), 1);
    e.Destroy();
    EXPECT_TRUE(f.IsEmpty());
}

TEST(Filter, OneSharedFilterPerSetWhateverTheTypeOrder) {
    ecs::World w;
    ecs::Entity e = w.NewEntity();
    e.Get<A>().v = 1;
    e.Get<B>().v = 2;
    auto& ab = w.GetFilter<ecs::Inc<A, B>>();
    auto& ba = w.GetFilter<ecs::Inc<B, A>>();
    EXPECT_EQ((&w.GetFilter<ecs::Inc<A, B>>()), &ab);
    int seen = 0;
    for (int i : ab) {
        // the walk locks the shared membership, which the other handle sees
        e.Del<A>();
        EXPECT_EQ(ba.GetEntitiesCount(), 1);
        EXPECT_EQ(ab.Get1(i).v, 1);
        EXPECT_EQ(ba.Get1(i).v, 2);
        ++seen;
    }
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(ba.IsEmpty());
}

TEST(Filter, MadeLateItHoldsTheEntitiesThatAlreadyMatch) {
    ecs::World w;
    for (int i = 0; i < 3; ++i) w.NewEntity().Get<A>();
    w.NewEntity().Get<C>();
    ecs::Entity both = w.NewEntity();
    both.Get<A>();
    both.Get<C>();
    EXPECT_EQ((w.GetFilter<ecs::Inc<A>, ecs::Exc<C>>().GetEntitiesCount()), 3);
}

TEST(Filter, MadeAfterEntitiesChangedTypesItStillFollowsLaterChanges) {
    // The same change (adding B to an entity with A, then removing it) made before and after the
    // filters exist must update them alike.
    ecs::World w;
    ecs::Entity early = w.NewEntity();
    early.Get<A>();
    early.Get<B>();
    early.Del<B>();
    auto& withB = w.GetFilter<ecs::Inc<B>>();
    auto& aNotB = w.GetFilter<ecs::Inc<A>, ecs::Exc<B>>();
    EXPECT_EQ(Members(aNotB), (std::vector<int>{early.id}));
    ecs::Entity late = w.NewEntity();
    late.Get<A>();
    late.Get<B>();
    EXPECT_EQ(Members(withB), (std::vector<int>{late.id}));
    EXPECT_EQ(Members(aNotB), (std::vector<int>{early.id}));
    late.Del<B>();
    early.Get<B>();
    EXPECT_EQ(Members(withB), (std::vector<int>{early.id}));
    EXPECT_EQ(Members(aNotB), (std::vector<int>{late.id}));
}

TEST(Filter, RemovalMovesTheLastMemberIntoTheFreedPlace) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>>();
    std::vector<ecs::Entity> es;
    for (int i = 0; i < 4; ++i) {
        es.push_back(w.NewEntity());
        es.back().Get<A>();
    }
    es[1].Del<A>();
    EXPECT_EQ(Members(f), (std::vector<int>{es[0].id, es[3].id, es[2].id}));
}

TEST(Filter, WalkVisitsEveryStartingMemberWhileChangesAreDeferred) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>, ecs::Exc<C>>();
    std::vector<ecs::Entity> es;
    for (int i = 0; i < 5; ++i) {
        es.push_back(w.NewEntity());
        es.back().Get<A>().v = i;
        es.back().Get<B>();
    }
    std::vector<int> visited;
    for (int i : f) {
        visited.push_back(f.Get1(i).v);
        ecs::Entity e = f.GetEntity(i);
        e.Del<A>();                  // leaves the filter...
        EXPECT_FALSE(e.Has<A>());    // ...though the component is gone at once
        w.NewEntity().Get<A>();      // joiners wait for the next walk
        if (i == 0) es[4].Get<C>();  // an excluded type added to a later member
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(f.GetEntitiesCount(), 5);  // the five newcomers
    for (int i = 0; i < f.GetEntitiesCount(); ++i) EXPECT_FALSE(f.GetEntity(i).Has<B>());
}

TEST(Filter, ChangesDeferredByAWalkApplyInOrderAsIfMadeAfterIt) {
    auto run = [](bool walking) {
        ecs::World w;
        auto& f = w.GetFilter<ecs::Inc<A>>();
        std::vector<ecs::Entity> es;
        for (int i = 0; i < 3; ++i) {
            es.push_back(w.NewEntity());
            es.back().Get<A>();
            es.back().Get<B>();
        }
        auto change = [&] {
            es[0].Del<A>();
            es[0].Get<A>();  // back in, now last
            es[1].Del<A>();
        };
        ChangeInWalkOrNot(f, walking, change);
        return Members(f);
    };
    EXPECT_EQ(run(true), run(false));
    EXPECT_EQ(run(true).size(), 2u);
}

TEST(Filter, ManyChangesDeferredByOneWalkApplyLikeImmediateOnes) {
    // More deferred changes than the first block of room for them, mixing leaves and re-entries.
    auto run = [](bool walking) {
        ecs::World w;
        auto& f = w.GetFilter<ecs::Inc<A>>();
        std::vector<ecs::Entity> es;
        for (int i = 0; i < 300; ++i) {
            es.push_back(w.NewEntity());
            es.back().Get<A>().v = i;
            es.back().Get<B>();
        }
        auto change = [&] {
            for (int i = 0; i < 300; ++i) {
                es[static_cast<std::size_t>(i)].Del<A>();
                if (i % 3 == 0) es[static_cast<std::size_t>(i)].Get<A>();
            }
        };
        ChangeInWalkOrNot(f, walking, change);
        return Members(f);
    };
    EXPECT_EQ(run(true), run(false));
    EXPECT_EQ(run(true).size(), 100u);
}

TEST(Filter, AWalkThatEmptiesItsFilterLetsTheMembersComeBackLater) {
    // A few members are forgotten one by one at the end of the walk; when most of the world's ids
    // are members, in one sweep. Either way the deferred re-entries that follow are replayed only
    // for ids the filter no longer holds.
    for (int n : {3, 200}) {
        SCOPED_TRACE(n);
        ecs::World w;
        auto& f = w.GetFilter<ecs::Inc<A>>();
        auto& withB = w.GetFilter<ecs::Inc<B>>();
        std::vector<ecs::Entity> es;
        for (int i = 0; i < n; ++i) {
            es.push_back(w.NewEntity());
            es.back().Get<A>();
            es.back().Get<B>();
        }
        for (int i : f) f.GetEntity(i).Del<A>();
        EXPECT_TRUE(f.IsEmpty());
        {
            // re-entries deferred while the filter is held, then one made at once
            auto lock = f.Lock();
            for (int i : withB) {
                if (i < 2) withB.GetEntity(i).Get<A>();
            }
            EXPECT_TRUE(f.IsEmpty());
        }
        ecs::Entity last = es.back();
        last.Get<A>();
        EXPECT_EQ(Members(f), (std::vector<int>{es[0].id, es[1].id, last.id}));
        es[0].Del<A>();
        EXPECT_EQ(Members(f), (std::vector<int>{last.id, es[1].id}));
    }
}

TEST(Filter, MemberDestroyedDuringAWalkKeepsItsHandleUntilTheWalkEnds) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>>();
    ecs::Entity first = w.NewEntity();
    first.Get<A>();
    ecs::Entity second = w.NewEntity();
    second.Get<A>();
    std::vector<ecs::Entity> visited;
    for (int i : f) {
        visited.push_back(f.GetEntity(i));
        if (i == 0) {
            second.Destroy();
            // the freed id is not handed out while the walk needs it
            ecs::Entity fresh = w.NewEntity();
            fresh.Get<B>();
            EXPECT_NE(fresh.id, second.id);
        }
    }
    ASSERT_EQ(visited.size(), 2u);
    EXPECT_EQ(visited[1], second);
    EXPECT_FALSE(visited[1].IsAlive());
    EXPECT_EQ(Members(f), (std::vector<int>{first.id}));
}

TEST(Filter, WalkLockIsReleasedOnBreakAndOnException) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>>();
    for (int i = 0; i < 3; ++i) w.NewEntity().Get<A>();
    for (int i : f) {
        f.GetEntity(i).Del<A>();
        break;
    }
    EXPECT_EQ(f.GetEntitiesCount(), 2);
    EXPECT_THROW(
        {
            for (int i : f) {
                f.GetEntity(i).Del<A>();
                throw std::runtime_error("boom");
            }
        },
        std::runtime_error);
    EXPECT_EQ(f.GetEntitiesCount(), 1);
    w.NewEntity().Get<A>();
    EXPECT_EQ(f.GetEntitiesCount(), 2);  // unlocked: changes apply at once again
}

TEST(Filter, NestedWalksOfOneFilterApplyChangesWhenTheOuterEnds) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>>();
    for (int i = 0; i < 2; ++i) w.NewEntity().Get<A>();
    int pairs = 0;
    for (int i : f) {
        for (int j : f) {
            ++pairs;
            f.GetEntity(j).Del<A>();
        }
        EXPECT_EQ(f.GetEntitiesCount(), 2);
        (void)i;
    }
    EXPECT_EQ(pairs, 4);
    EXPECT_TRUE(f.IsEmpty());
}

TEST(Filter, HandWrittenLoopHoldsTheLockThroughLock) {
    ecs::World w;
    auto& f = w.GetFilter<ecs::Inc<A>>();
    for (int i = 0; i < 3; ++i) w.NewEntity().Get<A>();
    {
        auto lock = f.Lock();
        for (int i = 0; i < f.GetEntitiesCount(); ++i) f.GetEntity(i).Del<A>();
        EXPECT_EQ(f.GetEntitiesCount(), 3);
    }
    EXPECT_TRUE(f.IsEmpty());
}

TEST(Filter, IncludingAndExcludingOneTypeIsRefused) {
    ecs::World w;
    EXPECT_THROW((w.GetFilter<ecs::Inc<A>, ecs::Exc<A>>()), std::logic_error);
}

TEST(Filter, UnboundFilterRefusesAWalk) {
    ecs::Filter<ecs::Inc<A>> f;
    EXPECT_THROW(
        {
            for ([[maybe_unused]] int i : f) {
            }
        },
        std::logic_error);
}

}  // namespace
