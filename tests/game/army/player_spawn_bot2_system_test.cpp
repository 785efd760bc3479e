// Gathering clones while the joystick is held: one spawn order per period, "clap" 0.35 s before,
// the counter's bar over the period, the cap on living clones and the walk around the spawn ring.
#include "game/army/player_spawn_bot2_system.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/army/bot_clone_spawn_system.h"
#include "game/player/player_init_system.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using client::testing::HeroWorld;

// Drives the gathering cycle through a whole hero world and reads the outcome from the counter's
// images, the "clap" trigger, the cycle component and the clones. The fixture sets a period of 1 s
// and starts the systems; a test then holds or releases the joystick, steps frames and compares.
// The frame in which a hold takes effect only starts the cycle and adds no time to it, so at one
// clone a frame, n clones take n + 1 frames.
constexpr float kDt = 0.25f;

class PlayerSpawnBot2SystemTest : public ::testing::Test {
  protected:
    // The ring size goes to the world's constructor, so a derived fixture can choose it only
    // through this parameter. Tests that shorten the period do so after Start(), which works only
    // while the system reads it afresh as it runs.
    explicit PlayerSpawnBot2SystemTest(int spawnPoints = 8) : w(spawnPoints) {
        w.hero->periodSpawnBot = 1;
        w.AddFromLevel({"PlayerInitSystem", "PlayerSpawnBot2System", "BotClone_Spawn_System"});
        w.Start();
    }
    void Frame() { w.Frame(kDt); }
    float Bar() const { return w.counter->barImage->fillAmount; }
    const PlayerSpawnBot2& Cycle() const { return w.HeroEntity().Get<PlayerSpawnBot2>(); }
    // Dead clones are included while their entities exist, unlike in LiveClones().
    std::vector<ecs::Entity> Clones() {
        std::vector<ecs::Entity> out;
        auto& f = w.world.GetFilter<ecs::Inc<Bot_PlayerClone>>();
        for (int i : f) out.push_back(f.GetEntity(i));
        return out;
    }

    HeroWorld w;
};

TEST_F(PlayerSpawnBot2SystemTest, TimelineOfOnePeriodInQuarterSecondFrames) {
    w.joystick->Hold({0, 0});  // held without a direction gathers too
    // With a period of 1 s, frame 4 reaches 0.75 s, the first time past 1 - 0.35 = 0.65, and
    // claps; frame 5 reaches 1 s and spawns. Frame 6 shows 0.25 at once, because a following
    // period needs no start frame of its own.
    struct Expect {
        float bar;
        bool clap;
        int clones;
    };
    // Frame 1 starts the cycle and leaves the bar as the scene gave it.
    const Expect frames[] = {{0.5f, false, 0}, {0.25f, false, 0}, {0.5f, false, 0},
                             {0.75f, true, 0}, {1.0f, false, 1},  {0.25f, false, 1},
                             {0.5f, false, 1}, {0.75f, true, 1},  {1.0f, false, 2}};
    int frame = 0;
    for (const Expect& e : frames) {
        ++frame;
        Frame();
        EXPECT_FLOAT_EQ(Bar(), e.bar) << "frame " << frame;
        if (frame > 1) {
            EXPECT_FLOAT_EQ(w.counter->backImage->fillAmount, 1 - e.bar) << "frame " << frame;
        }
        EXPECT_EQ(w.TakeTrigger("clap"), e.clap) << "frame " << frame;
        EXPECT_EQ(w.LiveClones(), e.clones) << "frame " << frame;
    }
    EXPECT_EQ(Cycle().spawnCount, 2);
}

TEST_F(PlayerSpawnBot2SystemTest, LettingGoCancelsThePeriodWithoutUndoingTheClap) {
    w.joystick->Hold({0, 0});
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(w.TakeTrigger("clap"));
    // The cycle stands at 0.75 s here. Were the release ignored, the next frame would reach 1 s
    // and spawn.
    w.joystick->ReleaseHold();
    Frame();
    EXPECT_FLOAT_EQ(Bar(), 0);
    EXPECT_EQ(Cycle().subState, 0);
    EXPECT_EQ(w.LiveClones(), 0);
    EXPECT_FALSE(w.TakeTrigger("clap"));

    w.joystick->Hold({0, 0});
    Frame();
    EXPECT_FLOAT_EQ(Cycle().stateTime, 0) << "a new drag starts the period from zero";
    Frame();
    EXPECT_FLOAT_EQ(Bar(), 0.25f);
}

TEST_F(PlayerSpawnBot2SystemTest, NeverGathersBeyondTheCapAndResumesWhenACloneDies) {
    w.hero->botsCloneMaxCount = 2;
    w.hero->periodSpawnBot = 0.25f;  // a clone every frame once gathering
    w.joystick->Hold({0, 0});
    // Frame 1 starts the cycle, frames 2 and 3 spawn, and the remaining 17 must hold the count at
    // two.
    for (int i = 0; i < 20; ++i) {
        Frame();
        ASSERT_LE(w.LiveClones(), 2) << "frame " << i + 1;
    }
    EXPECT_EQ(w.LiveClones(), 2);
    EXPECT_EQ(Cycle().subState, 0);
    const float bar = Bar();
    Frame();
    EXPECT_FLOAT_EQ(Bar(), bar) << "a cycle that does not start leaves the bar alone";

    // Get adds the missing flag, which takes the clone out of the living count but leaves its
    // entity: two living and one dead make the 3 expected below.
    Clones().front().Get<DieFlag>();
    Frame();  // the cycle starts again
    EXPECT_EQ(Cycle().subState, 1);
    Frame();
    EXPECT_EQ(w.LiveClones(), 2);
    EXPECT_EQ(Clones().size(), 3u);
}

class SpawnRingTest : public PlayerSpawnBot2SystemTest {
  protected:
    SpawnRingTest() : PlayerSpawnBot2SystemTest(3) {}
};

TEST_F(SpawnRingTest, SuccessiveClonesWalkTheRingAndWrapAcrossDrags) {
    w.hero->periodSpawnBot = 0.25f;
    w.joystick->Hold({0, 0});
    Frame();  // starts
    Frame();
    Frame();
    w.joystick->ReleaseHold();
    Frame();
    w.joystick->Hold({0, 0});
    Frame();
    Frame();
    Frame();
    Frame();
    // On a ring of three, clone i belongs at point i mod 3: the first drag fills 0 and 1, the
    // second goes on with 2, then 0 and 1. The comparison relies on the filter listing clones in
    // the order they were made.
    const int expected[] = {0, 1, 2, 0, 1};
    const std::vector<ecs::Entity> clones = Clones();
    ASSERT_EQ(clones.size(), std::size(expected));
    for (std::size_t i = 0; i < clones.size(); ++i)
        EXPECT_LT(glm::distance(clones[i].Get<Character>().transform->position(),
                                HeroWorld::SpawnPoint(expected[i])),
                  1e-5f)
            << "clone " << i;
    EXPECT_EQ(Cycle().spawnCount, 5) << "not reset when the player lets go";
}

}  // namespace
