// Spawn orders become clones in the same frame: one scene object from the hero's clone template,
// one entity with Bot_PlayerClone, Character and EyeArea, and one Bot_PCloneNewEvent each.
#include "game/army/bot_clone_spawn_system.h"

#include <gtest/gtest.h>

#include "game/player/player_init_system.h"
#include "support/hero_world.h"

namespace {

using namespace client;
using client::testing::HeroWorld;

// Records how many living clones a system after the spawner sees.
class LiveCloneProbe : public ecs::System {
  public:
    void Run() override { seen = _live.GetEntitiesCount(); }
    // Starts at -1 so that a probe that never ran cannot be mistaken for one that saw no clones.
    int seen = -1;

  private:
    // Leaves out clones with DieFlag, so the count also shows that a new clone is not marked as
    // dead.
    ecs::Filter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>> _live{this};
};

TEST(BotCloneSpawnSystemTest, EveryOrderMakesOneLinkedCloneAndOneEventInTheSameFrame) {
    HeroWorld w;
    w.AddFromLevel({"PlayerInitSystem", "BotClone_Spawn_System"});
    // Added after the spawner, so its Run comes later in the same frame; placed before it, the
    // probe would still see 0.
    LiveCloneProbe& probe = w.Add<LiveCloneProbe>();
    w.Start();
    // Two orders with different positions show that clones are neither merged nor swapped.
    ecs::Entity orders[] = {w.world.NewEntity(), w.world.NewEntity()};
    orders[0].Get<BotClone_Spawn_Cmd>().position = {1, 0, 4};
    orders[1].Get<BotClone_Spawn_Cmd>().position = {-2, 0, 4};

    w.Frame(0.1f);
    EXPECT_FALSE(orders[0].IsAlive());
    EXPECT_FALSE(orders[1].IsAlive());
    EXPECT_EQ(probe.seen, 2) << "later systems count the new clones in the same frame";
    EXPECT_EQ(w.Count<Bot_PCloneNewEvent>(), 2);

    auto& clones = w.world.GetFilter<ecs::Inc<Bot_PlayerClone, Character, EyeArea>>();
    ASSERT_EQ(clones.GetEntitiesCount(), 2);
    const glm::vec3 positions[] = {{1, 0, 4}, {-2, 0, 4}};
    // The filter index also picks the expected position, so this loop relies on clones being
    // listed in the order of their spawn orders.
    for (int i : clones) {
        const ecs::Entity clone = clones.GetEntity(i);
        const Bot_PlayerClone& bot = clones.Get1(i);
        const Character& ch = clones.Get2(i);
        const EyeArea& eye = clones.Get3(i);
        ASSERT_NE(bot.view, nullptr);
        EXPECT_EQ(bot.aiState, Bot_PlayerClone::AiState::None);
        engine::GameObject* object = bot.view->gameObject();
        EXPECT_EQ(object->transform()->parent(), nullptr) << "at the root of the scene";
        EXPECT_EQ(object->transform()->position(), positions[i]) << "in order";
        EXPECT_EQ(object->transform()->rotation(), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(ch.view, object->GetComponent<CharacterView>());
        // The view and the eye both point back to the entity, so code that starts from a scene
        // object can reach the clone's components.
        EXPECT_EQ(ch.view->ecsEntity, clone);
        EXPECT_EQ(bot.view->botEye->ecsEntity, clone);
        EXPECT_EQ(ch.transform, object->transform());
        EXPECT_EQ(ch.health, 7);
        EXPECT_EQ(ch.maxHealth, 7);
        EXPECT_EQ(ch.navAgent, bot.view->navMeshAgent);
        EXPECT_EQ(eye.transform, object->transform());
        // A new clone's current target is its own transform, not null, while its list of visible
        // targets is empty.
        EXPECT_EQ(eye.currentTarget.transform, object->transform());
        EXPECT_TRUE(eye.visibleTargets.empty());
        EXPECT_FALSE(clone.Has<DieFlag>());
    }
}

}  // namespace
