// The schedule: order of init and run steps, removal points, failures inside a pass.
#include "ecs/systems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Ev {};
struct Keep {};

using Log = std::vector<std::string>;

// Writes each call into a log shared by the steps of a test. The log is held by reference and must
// outlive the schedule, so tests declare it first.
class Step : public ecs::System {
  public:
    // The init flag only decides whether Init leaves a line; run and destroy are logged in either
    // case.
    Step(Log& log, std::string name, bool init) : log_(log), name_(std::move(name)), init_(init) {}
    void Init() override {
        if (init_) log_.push_back("init " + name_);
    }
    void Run() override { log_.push_back("run " + name_); }
    void Destroy() override { log_.push_back("destroy " + name_); }

  private:
    Log& log_;
    std::string name_;
    bool init_;
};

TEST(Systems, InitInjectsEverySystemBeforeTheFirstInitStepThenRunsThemInOrder) {
    // Looks from its own Init at the world field of a system added after it. If injection and Init
    // were done system by system, that field would still be empty at this point.
    struct SeesLaterWorld : ecs::System {
        ecs::WorldRef* later = nullptr;
        bool sawInjected = false;
        void Init() override { sawInjected = later && *later; }
    };
    struct HasWorld : ecs::System {
        ecs::WorldRef _world{this};
    };
    Log log;
    ecs::World w;
    ecs::Systems systems(w);
    auto first = std::make_unique<SeesLaterWorld>();
    auto second = std::make_unique<HasWorld>();
    // Points into the object that second owns. Moving the unique_ptr into the schedule leaves the
    // object where it is, so the address stays good.
    first->later = &second->_world;
    SeesLaterWorld* probe = first.get();
    systems.Add(std::move(first)).Add(std::move(second));
    systems.Add(std::make_unique<Step>(log, "a", true)).Add(std::make_unique<Step>(log, "b", false));
    systems.Add(std::make_unique<Step>(log, "c", true));
    systems.Init();
    EXPECT_TRUE(probe->sawInjected);
    // "b" was built with init false and stays silent, yet it keeps its place between "a" and "c"
    // in the run below.
    EXPECT_EQ(log, (Log{"init a", "init c"}));
    systems.Run();
    EXPECT_EQ(log, (Log{"init a", "init c", "run a", "run b", "run c"}));
    systems.Destroy();
    EXPECT_EQ(log.back(), "destroy c");
    EXPECT_THROW(systems.Run(), std::logic_error);
}

TEST(Systems, AddAfterInitAndRunBeforeInitAreRefused) {
    Log log;
    ecs::World w;
    ecs::Systems systems(w);
    EXPECT_THROW(systems.Run(), std::logic_error);
    systems.Init();
    // The system list is closed by Init, even though no pass has run yet.
    EXPECT_THROW(systems.Add(std::make_unique<Step>(log, "late", false)), std::logic_error);
}

// A system that throws in the middle of a walk on its first pass only.
class ThrowsOnce : public ecs::System {
  public:
    ecs::Filter<ecs::Inc<Keep>> _filter{this};
    int passes = 0;
    // The exception leaves through the range-for while the filter is being walked, so the lock
    // held by the walk must be released as the loop unwinds.
    void Run() override {
        ++passes;
        for (int i : _filter) {
            _filter.GetEntity(i).Get<Ev>();
            if (passes == 1) throw std::runtime_error("fault in a system");
        }
    }
};

TEST(Systems, ErrorEndsThePassAtThatSystemAndTheNextPassStartsFromEntryOne) {
    Log log;
    ecs::World w;
    // Two members, so that the throw at the first one really cuts the walk short.
    for (int i = 0; i < 2; ++i) w.NewEntity().Get<Keep>();
    ecs::Systems systems(w);
    auto thrower = std::make_unique<ThrowsOnce>();
    ThrowsOnce* t = thrower.get();
    systems.Add(std::make_unique<Step>(log, "1", false)).Add(std::move(thrower));
    systems.Add(std::make_unique<Step>(log, "3", false));
    systems.Init();
    EXPECT_THROW(systems.Run(), std::runtime_error);
    // "run 3" is absent because the exception reaches the caller of Run before the third entry.
    EXPECT_EQ(log, (Log{"run 1"}));
    systems.Run();
    // The second pass logs "run 1" again, so it did not resume behind the system that failed.
    EXPECT_EQ(log, (Log{"run 1", "run 1", "run 3"}));
    EXPECT_EQ(t->passes, 2);
    // the failed walk left its filter unlocked: a new member joins at once
    auto& f = w.GetFilter<ecs::Inc<Keep>>();
    w.NewEntity().Get<Keep>();
    EXPECT_EQ(f.GetEntitiesCount(), 3);
}

TEST(Systems, RemovalPointDeletesTheTypeEverywhereAndEmptiedEntitiesVanish) {
    ecs::World w;
    ecs::Entity eventOnly = w.NewEntity();
    eventOnly.Get<Ev>();
    ecs::Entity character = w.NewEntity();
    character.Get<Ev>();
    character.Get<Keep>();
    ecs::Systems systems(w);
    // Ev is the only component of eventOnly, so its removal leaves that entity empty and ends it,
    // while Keep holds character alive.
    systems.OneFrame<Ev>().Init();
    systems.Run();
    EXPECT_FALSE(eventOnly.IsAlive());
    EXPECT_TRUE(character.IsAlive());
    EXPECT_FALSE(character.Has<Ev>());
    EXPECT_TRUE(character.Has<Keep>());
}

// --- Same-pass / next-pass visibility of one-frame components ---

struct Pass {
    int n = 0;
};

// Makes one event, in pass 1 only. The pass number is read through a reference, so the system sees
// the value the test's loop has set.
class Producer : public ecs::System {
  public:
    explicit Producer(const Pass& pass) : pass_(pass) {}
    ecs::WorldRef _world{this};
    void Run() override {
        if (pass_.n == 1) _world->NewEntity().Get<Ev>();
    }

  private:
    const Pass& pass_;
};

class Consumer : public ecs::System {
  public:
    Consumer(const Pass& pass, std::map<std::string, std::vector<int>>& seen, std::string name)
        : pass_(pass), seen_(seen), name_(std::move(name)) {}
    ecs::Filter<ecs::Inc<Ev>> _filter{this};
    void Run() override {
        // Adds the pass number once for each event seen. The map entry is created inside the loop,
        // so a consumer that never sees an event has no key at all.
        for ([[maybe_unused]] int i : _filter) seen_[name_].push_back(pass_.n);
    }

  private:
    const Pass& pass_;
    std::map<std::string, std::vector<int>>& seen_;
    std::string name_;
};

struct VisibilityCase {
    const char* name;
    std::vector<std::string> schedule;  // "P" producer, "R" removal point, anything else a consumer
    bool betweenPasses;                 // the event is made by a callback before pass 2 instead
    // Consumer name to the passes in which it saw the event; consumers that must see nothing are
    // left out.
    std::map<std::string, std::vector<int>> expected;
};
// ctest lists a parameter by what PrintTo writes; without one gtest dumps its bytes.
void PrintTo(const VisibilityCase& c, std::ostream* out) { *out << c.name; }

class Visibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(Visibility, ConsumersSeeTheEventOnceInThePassTheOrderGives) {
    const VisibilityCase& c = GetParam();
    ecs::World w;
    ecs::Systems systems(w);
    Pass pass;
    std::map<std::string, std::vector<int>> seen;
    for (const std::string& entry : c.schedule) {
        if (entry == "P") {
            systems.Add(std::make_unique<Producer>(pass));
        } else if (entry == "R") {
            systems.OneFrame<Ev>();
        } else {
            systems.Add(std::make_unique<Consumer>(pass, seen, entry));
        }
    }
    systems.Init();
    // The loop counter is the very object the systems refer to. Pass 3 is there to show that the
    // event does not linger after the pass in which it was removed.
    for (pass.n = 1; pass.n <= 3; ++pass.n) {
        // Made outside Run, so it is waiting when the first entry of pass 2 starts.
        if (c.betweenPasses && pass.n == 2) w.NewEntity().Get<Ev>();
        systems.Run();
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(w.GetEntitiesCount(), 0);  // the event's own entity went at the removal point
}

// In the first case the event is made and removed within pass 1, so only "between" sees it. In the
// second it is made behind the removal point: "after" sees it in pass 1, it survives into pass 2
// where "before" sees it, and R then deletes it ahead of "between". In the third, "before" sees it
// in pass 2 and R removes it before "after".
INSTANTIATE_TEST_SUITE_P(
    Systems, Visibility,
    ::testing::Values(VisibilityCase{"ProducerBeforeRemoval",
                                     {"before", "P", "between", "R", "after"},
                                     false,
                                     {{"between", {1}}}},
                      VisibilityCase{"ProducerAfterRemoval",
                                     {"before", "R", "between", "P", "after"},
                                     false,
                                     {{"after", {1}}, {"before", {2}}}},
                      VisibilityCase{"MadeBetweenPasses", {"before", "R", "after"}, true, {{"before", {2}}}}),
    [](const ::testing::TestParamInfo<VisibilityCase>& c) { return std::string(c.param.name); });

}  // namespace
