// The level schedule: its fixed order, and the one-frame rules that order makes: what a producer
// after a removal point makes is seen by the next pass up to that point and by nobody after it.
#include "game/startup/level_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/ui_emitter.h"
#include "game/data/config.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace {

using namespace client;

// Entries 1 to 52 of a level scene, in order; removal points as the builder names them.
const std::vector<std::string> kTable = {"PlayerInitSystem",
                                         "removal of BotsCloneAccumulateStopEvent",
                                         "PlayerBotAddedSystem",
                                         "PlayerSuperBlowFillSystem",
                                         "PlayerCameraSystem",
                                         "removal of Bot_PCloneNewEvent",
                                         "PlayerControll1System",
                                         "removal of PlayerNeedAttackFlyCmd",
                                         "PlayerUpdateTargetSystem",
                                         "PlayerSpawnBot2System",
                                         "BotClone_Spawn_System",
                                         "removal of EyeAreaUpdateTargetEvent",
                                         "BotEyeSystem",
                                         "Bot_PlayerCloneSpawnSystem",
                                         "BotDestinationSystem",
                                         "BotMeleeAttackSystem",
                                         "AnimatorMeleeAtackSystem",
                                         "BotAnimatorRemoteAttack",
                                         "CharacterSuperBlowSystem",
                                         "CharacterDamageSystem",
                                         "CharacterIgnoreDamageSystem",
                                         "removal of EnemyDieEvent",
                                         "removal of Bot_PCloneDieEvent",
                                         "CharacterDieSystem",
                                         "CharacterDestroySystem",
                                         "CharacterPhysFallSystem",
                                         "CharacterAttackFlySystem",
                                         "CharacterAttackFlyFxSpawnSytem",
                                         "BotAllRemoveSystem",
                                         "BotRemoteAttackSystem",
                                         "BotPlayerCloneAiSystem",
                                         "BotEnemyInitSystem",
                                         "BotEnemySystem",
                                         "BotEnemyNewTargetSystem",
                                         "BulletInstantiateSystem",
                                         "BulletMoveSystem",
                                         "BulletCollisionSystem",
                                         "SmoothLookAtSystem",
                                         "UI_BotBarWidgetSystem",
                                         "UI_ProgressBarSystem",
                                         "UI_ClickRouterSystem",
                                         "UI_LevelLabelSystem",
                                         "GameWinSystem",
                                         "GameFailSystem",
                                         "TimerCmdSystem",
                                         "TimeSystem",
                                         "LevelLoadSystem",
                                         "TriggerExplodeSystem",
                                         "Tutorial1System",
                                         "GameSaveSystem",
                                         "removal of BotEyeLostTargetEvent",
                                         "removal of BotEyeFoundTargetEvent"};

// Runs the level schedule on a world; calls an action when a given entry is about to run.
class LevelPasses : public ecs::ScheduleObserver {
  public:
    LevelPasses() : systems(world), builder(systems) {
        engine::Time::Reset();
        AddLevelSchedule(builder);
        engine::UiEmitter::AddRemovalPoints(systems);
        builder.NameAppended("removal of UI events");
        names = builder.TakeNames();
        levelConfig.maxLevel = 2;
        // A level without a hero, enemies or HUD widgets: every system finds nothing to do.
        systems.Inject(&levelConfig).Inject(&levelState).Inject(&time).Inject(&sceneData).Inject(&canvas);
        systems.Init();
        systems.SetObserver(this);
    }

    int Index(const std::string& name) const {
        auto it = std::find(names.begin(), names.end(), name);
        EXPECT_NE(it, names.end()) << name;
        return static_cast<int>(it - names.begin());
    }
    void At(const std::string& entry, std::function<void()> action) {
        actions[Index(entry)] = std::move(action);
    }
    void OnEntryRun(int index) override {
        if (auto it = actions.find(index); it != actions.end()) it->second();
    }
    void Pass() {
        engine::Time::BeginFrame(0.02f);
        systems.Run();
    }
    template <class T>
    int Count() {
        return world.GetFilter<ecs::Inc<T>>().GetEntitiesCount();
    }

    ecs::World world;
    ecs::Systems systems;
    ScheduleBuilder builder;
    std::vector<std::string> names;
    LevelConfig levelConfig;
    LevelState levelState;
    TimeService time;
    SceneData sceneData;
    CanvasView canvas;
    std::map<int, std::function<void()>> actions;
};

TEST(LevelSchedule, KeepsTheFixedOrderWithEveryRemovalPointAndTheUiPointsLast) {
    LevelPasses level;
    std::vector<std::string> game(level.names.begin(), level.names.end());
    while (!game.empty() && game.back() == "removal of UI events") game.pop_back();
    EXPECT_EQ(level.names.size() - game.size(), 13u);  // every UI event kind
    // The entries present follow the table's order; the absent ones are systems not built yet.
    auto next = kTable.begin();
    for (const std::string& entry : game) {
        next = std::find(next, kTable.end(), entry);
        ASSERT_NE(next, kTable.end()) << entry << " is out of order or unknown";
        ++next;
    }
    for (const std::string& entry : kTable) {
        if (entry.starts_with("removal of")) {
            EXPECT_NE(std::find(game.begin(), game.end(), entry), game.end()) << entry;
        }
    }
}

// A component made after its removal point lives until that point in the next pass, and one made
// again in that pass after the point lives into the pass after.
template <class T>
void ExpectNextPassVisibility(const std::string& removal, const std::string& producerAfter) {
    LevelPasses level;
    const int entitiesBefore = level.world.GetEntitiesCount();  // the init steps' own (the clone counter)
    std::vector<int> seenAtRemoval;
    bool produce = true;
    level.At(producerAfter, [&] {
        if (produce) level.world.NewEntity().Get<T>();
    });
    level.At(removal, [&] { seenAtRemoval.push_back(level.template Count<T>()); });
    level.Pass();  // frame N: made after the point
    EXPECT_EQ(level.template Count<T>(), 1);
    produce = true;
    level.Pass();  // frame N+1: the first is gone at the point, a second one is made after it
    EXPECT_EQ(level.template Count<T>(), 1);
    produce = false;
    level.Pass();  // frame N+2: the second one is seen and removed
    EXPECT_EQ(level.template Count<T>(), 0);
    EXPECT_EQ(seenAtRemoval, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(level.world.GetEntitiesCount(), entitiesBefore);  // their entities went with them
}

TEST(LevelSchedule, ANewCloneEventIsSeenByTheCameraInTheNextPassOnly) {
    ExpectNextPassVisibility<Bot_PCloneNewEvent>("removal of Bot_PCloneNewEvent",
                                                 "removal of EyeAreaUpdateTargetEvent");
}

TEST(LevelSchedule, AnAttackFlyCommandIsHandledInTheNextPassOnly) {
    ExpectNextPassVisibility<PlayerNeedAttackFlyCmd>("removal of PlayerNeedAttackFlyCmd",
                                                     "removal of EnemyDieEvent");
}

TEST(LevelSchedule, AStopEventIsSeenLaterInItsOwnPassAndGoneBeforeTheNext) {
    LevelPasses level;
    const int producer =
        level.Index("removal of BotsCloneAccumulateStopEvent") + 1;  // PlayerBotAddedSystem's place
    int seenLater = -1;
    level.actions[producer] = [&] { level.world.NewEntity().Get<BotsCloneAccumulateStopEvent>(); };
    level.At("GameSaveSystem", [&] { seenLater = level.Count<BotsCloneAccumulateStopEvent>(); });
    level.Pass();
    EXPECT_EQ(seenLater, 1);  // the tutorial's place, in the same pass
    level.actions.erase(producer);
    int atProducer = -1;
    level.actions[producer] = [&] { atProducer = level.Count<BotsCloneAccumulateStopEvent>(); };
    level.Pass();
    EXPECT_EQ(atProducer, 0);  // gone at the start of the next pass
}

}  // namespace
