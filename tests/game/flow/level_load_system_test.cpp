// The level series: the tutorial first, then the level scenes in the stored order, reshuffled at
// every multiple of the level count; every load orders a save of the progress being loaded.
#include "game/flow/level_load_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/flow/game_save_system.h"
#include "support/temp_folder.h"

namespace {

using namespace client;

// Stands in for the real loader and keeps the requested names in order, so a test can check both
// which scenes were asked for and how often.
struct RecordingLoader : SceneLoader {
    std::vector<std::string> scenes;
    void LoadScene(const std::string& name) override { scenes.push_back(name); }
};

// The level flow with its save step, run without a real scene. Members are built in the order
// declared: the temporary folder comes first and so outlives the rest, and the world precedes the
// systems that are constructed on it.
class LevelFlow {
  public:
    explicit LevelFlow(int maxLevel, LevelState start = {}) : systems(world) {
        config.maxLevel = maxLevel;
        saves.levelState = std::move(start);
        // The load system goes in ahead of the save system so that the save it orders is served in
        // the same pass, after the level has changed.
        systems.Add(std::make_unique<LevelLoadSystem>());
        systems.Add(std::make_unique<GameSaveSystem>());
        // These are pointers into this object, one of them into the optional inside saves. The
        // level state may be changed in place but not reset or emplaced again, and the fixture
        // must not be copied or moved. The loader names its base type, since deduction would
        // register it as RecordingLoader.
        systems.Inject(&config).Inject(&*saves.levelState).Inject(&saves).Inject<SceneLoader>(&loader);
        systems.Init();
    }

    // One frame in which `count` commands of type C were sent.
    template <class C>
    void Frame(int count = 1) {
        // Each command gets an entity of its own, so a count of 2 really sends two commands in one
        // pass.
        for (int i = 0; i < count; ++i) world.NewEntity().Get<C>();
        systems.Run();
    }
    LevelState& state() { return *saves.levelState; }

    testing_support::TempDataFolder data;
    ecs::World world;
    ecs::Systems systems;
    LevelConfig config;
    GameSaves saves;
    RecordingLoader loader;
};

TEST(LevelLoadSystem, ANewSaveStartsWithTheTutorialAndBuildsThePlainOrder) {
    LevelFlow flow(5);
    flow.Frame<LevelLoadCurrentCmd>();
    EXPECT_EQ(flow.loader.scenes, std::vector<std::string>{"tutor0"});
    EXPECT_EQ(flow.state().levelSeq, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(flow.state().currentLevel, 0);
    EXPECT_EQ(flow.world.GetEntitiesCount(), 0);  // commands and the save order are consumed
}

TEST(LevelLoadSystem, FiveLevelsPlayInOrderThenReshuffleAtTheFifth) {
    engine::Random::Seed(7);
    LevelFlow flow(5);
    // The counter goes from 0 to 4, and under the plain order entry n is level n. The tutorial
    // belongs to level 0, which the first step leaves behind.
    for (int i = 0; i < 4; ++i) flow.Frame<LevelNextCmd>();
    EXPECT_EQ(flow.loader.scenes, (std::vector<std::string>{"lvl1", "lvl2", "lvl3", "lvl4"}));
    // Level 5 is a multiple of 5, so the order is shuffled before the scene is picked, and the
    // scene is entry 5 % 5 = 0 of the new order.
    flow.Frame<LevelNextCmd>();
    // A copy, because the sort below would otherwise rearrange the order still being played.
    std::vector<int> seq = *flow.state().levelSeq;
    EXPECT_EQ(flow.loader.scenes.back(), "lvl" + std::to_string(seq[0]));
    std::sort(seq.begin(), seq.end());
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3, 4}));  // still a permutation
    // Levels 6 to 9 play entries 1 to 4 of the shuffled order; the next shuffle would come at 10.
    for (int level = 6; level <= 9; ++level) {
        flow.Frame<LevelNextCmd>();
        EXPECT_EQ(flow.loader.scenes.back(), "lvl" + std::to_string((*flow.state().levelSeq)[level % 5]));
    }
    EXPECT_EQ(flow.state().currentLevel, 9);
}

TEST(LevelLoadSystem, OneLevelSceneIsPlayedForEveryLevel) {
    LevelFlow flow(1);
    // With one level every number is a multiple of the count, so each step reshuffles, and a
    // single entry can only stay {0}.
    for (int i = 0; i < 3; ++i) flow.Frame<LevelNextCmd>();
    EXPECT_EQ(flow.loader.scenes, (std::vector<std::string>{"lvl0", "lvl0", "lvl0"}));
    EXPECT_EQ(flow.state().levelSeq, std::vector<int>{0});
}

TEST(LevelLoadSystem, AStoredOrderOfTheWrongLengthIsReplacedByThePlainOrder) {
    // Five entries for three levels: the order is dropped, but the level number 2 is kept.
    LevelFlow flow(3, LevelState{std::vector<int>{4, 0, 2, 1, 3}, 2});
    flow.Frame<LevelLoadCurrentCmd>();
    EXPECT_EQ(flow.state().levelSeq, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(flow.state().currentLevel, 2);
    EXPECT_EQ(flow.loader.scenes, std::vector<std::string>{"lvl2"});
}

TEST(LevelLoadSystem, AStoredOrderOfTheRightLengthIsKept) {
    LevelFlow flow(3, LevelState{std::vector<int>{2, 0, 1}, 4});
    flow.Frame<LevelLoadCurrentCmd>();
    EXPECT_EQ(flow.loader.scenes, std::vector<std::string>{"lvl0"});  // entry 4 % 3 = 1
    EXPECT_EQ(flow.state().levelSeq, (std::vector<int>{2, 0, 1}));
}

TEST(LevelLoadSystem, TwoNextCommandsInOneFrameAdvanceTwiceAndSaveTwice) {
    LevelFlow flow(5);
    flow.Frame<LevelNextCmd>(2);
    EXPECT_EQ(flow.loader.scenes, (std::vector<std::string>{"lvl1", "lvl2"}));
    EXPECT_EQ(flow.state().currentLevel, 2);
    // Compares the whole save read back from the folder, so both the counter and the order must
    // have been written after the second step.
    EXPECT_EQ(GameSaves::Load(), flow.saves);  // the save holds the level being loaded
}

TEST(LevelLoadSystem, TheSavedProgressIsTheLevelBeingLoaded) {
    // There is no stored order here, so the plain one has to be built and saved along with the new
    // level; 4 is no multiple of 5, so it isn't shuffled.
    LevelFlow flow(5, LevelState{std::nullopt, 3});
    flow.Frame<LevelNextCmd>();
    const GameSaves stored = GameSaves::Load();
    ASSERT_TRUE(stored.levelState);
    EXPECT_EQ(stored.levelState->currentLevel, 4);
    EXPECT_EQ(stored.levelState->levelSeq, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(LevelLoadSystem, TheCounterStopsAtTheLargestIntAndEveryWinThereReshuffles) {
    engine::Random::Seed(3);
    constexpr int kTop = std::numeric_limits<int>::max();
    // Starting one below the top lets the first step arrive normally. From then on the counter
    // must hold, since adding to the largest int is undefined behaviour.
    LevelFlow flow(5, LevelState{std::vector<int>{0, 1, 2, 3, 4}, kTop - 1});
    flow.Frame<LevelNextCmd>();
    EXPECT_EQ(flow.state().currentLevel, kTop);
    std::vector<std::vector<int>> orders;
    for (int win = 0; win < 6; ++win) {
        flow.Frame<LevelNextCmd>();
        ASSERT_EQ(flow.state().currentLevel, kTop);
        const std::vector<int>& seq = *flow.state().levelSeq;
        // With a 32-bit int the top is 2147483647, and % 5 gives 2. It is no multiple of 5, so the
        // reshuffles here come from the counter standing still.
        EXPECT_EQ(flow.loader.scenes.back(), "lvl" + std::to_string(seq[kTop % 5]));
        orders.push_back(seq);
    }
    // A shuffle may by chance repeat an order, so the test fails only if all six are equal.
    EXPECT_NE(std::count(orders.begin(), orders.end(), orders.front()), 6) << "the order never changed";
    EXPECT_EQ(GameSaves::Load().levelState->currentLevel, kTop);
}

TEST(LevelLoadSystem, AConfigurationWithoutLevelsStopsThePassWithAClearError) {
    LevelFlow flow(0);
    flow.world.NewEntity().Get<LevelNextCmd>();
    try {
        flow.systems.Run();
        FAIL() << "ran with no levels";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("maxLevel must be at least 1"), std::string::npos);
    }
    // The error has to come before any change: no scene was requested and the counter still stands
    // at 0.
    EXPECT_TRUE(flow.loader.scenes.empty());
    EXPECT_EQ(flow.state().currentLevel, 0);
}

// The result is either the stored order untouched or the plain one, never a repaired mix. For 3
// levels, {2, 0, 3} fails on its 3, {0, -1, 2} on the negative and {1, 1, 2} on the repeat. A
// count of 0 gives an empty order rather than an error.
TEST(ValidateLevelSeq, KeepsOnlyAPermutationOfTheLevels) {
    using S = std::optional<std::vector<int>>;
    EXPECT_EQ(LevelLoadSystem::ValidateLevelSeq(std::nullopt, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LevelLoadSystem::ValidateLevelSeq(S{{1, 0}}, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LevelLoadSystem::ValidateLevelSeq(S{{2, 0, 1}}, 3), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(LevelLoadSystem::ValidateLevelSeq(S{{2, 0, 3}}, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LevelLoadSystem::ValidateLevelSeq(S{{0, -1, 2}}, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LevelLoadSystem::ValidateLevelSeq(S{{1, 1, 2}}, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(LevelLoadSystem::ValidateLevelSeq(S{{1}}, 0).empty());
}

TEST(LevelScenes, AreTheNamesTheLevelFlowCanAskFor) {
    // A level name is lvl followed by digits up to the end, at least one of them; the tutorial
    // matches only as tutor0.
    for (const char* name : {"tutor0", "lvl0", "lvl12"})
        EXPECT_TRUE(LevelLoadSystem::IsLevelScene(name)) << name;
    for (const char* name : {"boot", "tutor1", "lvl", "lvlx", "lvl1b", "level1", ""})
        EXPECT_FALSE(LevelLoadSystem::IsLevelScene(name)) << name;
}

// Saves that no game of ours writes but that are well formed still start a level scene that
// exists; "lvl21910" and a boot stuck on a scene that cannot load were what they made before.
struct OddSave {
    const char* name;
    LevelState state;
    std::vector<std::string> loads;  // the current level, then the next
    // The order expected after both loads. No row reaches a multiple of 3 (-5 to -4, -2 to -1, 1
    // to 2), so nothing is shuffled and the order can be given exactly.
    std::vector<int> seqAfter;
};
void PrintTo(const OddSave& s, std::ostream* out) {
    *out << s.name;
}

class OddSaves : public ::testing::TestWithParam<OddSave> {};

TEST_P(OddSaves, StillStartARealLevel) {
    const OddSave& save = GetParam();
    LevelFlow flow(3, save.state);
    flow.Frame<LevelLoadCurrentCmd>();
    flow.Frame<LevelNextCmd>();
    EXPECT_EQ(flow.loader.scenes, save.loads);
    EXPECT_EQ(flow.state().levelSeq, save.seqAfter);
}

// In C++ -5 % 3 is -2, and 3 more makes entry 1, which holds 0 in {2, 0, 1}: lvl0. Likewise -4
// leads to entry 2, lvl1. The last two rows lose their order but keep level 1.
INSTANTIATE_TEST_SUITE_P(
    Saves, OddSaves,
    ::testing::Values(
        // -5 counts back from the end of the order: entry 1, then -4 plays entry 2
        OddSave{"NegativeLevel", LevelState{std::vector<int>{2, 0, 1}, -5}, {"lvl0", "lvl1"}, {2, 0, 1}},
        OddSave{"NegativeLevelWithoutOrder", LevelState{std::nullopt, -2}, {"lvl1", "lvl2"}, {0, 1, 2}},
        OddSave{"EntryOutOfRange", LevelState{std::vector<int>{21910, 0, 1}, 1}, {"lvl1", "lvl2"}, {0, 1, 2}},
        OddSave{"RepeatedEntry", LevelState{std::vector<int>{1, 1, 1}, 1}, {"lvl1", "lvl2"}, {0, 1, 2}}),
    [](const ::testing::TestParamInfo<OddSave>& row) { return std::string(row.param.name); });

}  // namespace
