// The super blow lands on every collider of the striker's bullet layers inside its radius: a
// character takes the blow's damage once per such collider, the hero's blows are marked so that their
// kills do not recharge the blow, and the animation event is used up.
#include "game/combat/character_super_blow_system.h"

#include <gtest/gtest.h>

#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "moves_world.h"

namespace {

using namespace client;
using client::moves_testing::kEnemyLayer;
using client::moves_testing::MovesWorld;

constexpr int kHeroLayer = 8;

class CharacterSuperBlowSystemTest : public ::testing::Test {
  protected:
    CharacterSuperBlowSystemTest() {
        w.Add<CharacterSuperBlowSystem>();
        w.Start();
        striker = w.MakeCharacter("striker", {0, 0, 0}, kHeroLayer);
        CharacterView& view = MovesWorld::View(striker);
        view.superBlowRadius = 3;
        view.superBlowDamage = 4;
        view.bulletLayeMask = engine::LayerMask::Of(kEnemyLayer);
    }
    int Damage(ecs::Entity e) { return e.Has<DamageCmd>() ? e.Get<DamageCmd>().amount : 0; }

    MovesWorld w;
    ecs::Entity striker;
};

TEST_F(CharacterSuperBlowSystemTest, HitsEachColliderInReachOnceAndSkipsWhatIsNoCharacter) {
    ecs::Entity near = w.MakeCharacter("near", {2, 0, 0});
    ecs::Entity twoColliders = w.MakeCharacter("two_colliders", {0, 0, 2});
    engine::SphereCollider shield;
    shield.center = {0, 1.2f, 0};
    MovesWorld::View(twoColliders).gameObject()->AddComponent<engine::SphereCollider>(shield);
    ecs::Entity far = w.MakeCharacter("far", {6, 0, 0});
    ecs::Entity otherLayer = w.MakeCharacter("other_layer", {-2, 0, 0}, kHeroLayer);
    w.scene.CreateObject("crate", kEnemyLayer)->AddComponent<engine::BoxCollider>();  // no view: skipped
    striker.Get<CharacerAnimSuperBlowEvent>();

    w.Frame(0.02f);
    EXPECT_EQ(Damage(near), 4);
    EXPECT_EQ(Damage(twoColliders), 8);
    EXPECT_EQ(Damage(far), 0);
    EXPECT_EQ(Damage(otherLayer), 0);
    EXPECT_EQ(Damage(striker), 0);  // its own layer is not in its mask
    EXPECT_FALSE(striker.Has<CharacerAnimSuperBlowEvent>());
    EXPECT_FALSE(near.Get<DamageCmd>().ignoreEventForPlayerSuperBlow);  // the striker is no hero

    w.Frame(0.02f);  // no event, no blow
    EXPECT_EQ(Damage(near), 4);
}

TEST_F(CharacterSuperBlowSystemTest, TheHerosBlowIsMarkedOverEarlierDamageAndPlaysItsEffect) {
    striker.Get<Player>();
    engine::GameObject* fx = w.scene.CreateObject("blow_fx", 0, MovesWorld::View(striker).transform());
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    MovesWorld::View(striker).superBlowParticles = particles;
    ecs::Entity orc = w.MakeCharacter("orc", {1, 0, 0});
    orc.Get<DamageCmd>().amount = 2;  // a swing that landed earlier in the frame
    striker.Get<CharacerAnimSuperBlowEvent>();

    w.Frame(0.02f);
    EXPECT_EQ(orc.Get<DamageCmd>().amount, 6);
    EXPECT_TRUE(orc.Get<DamageCmd>().ignoreEventForPlayerSuperBlow);
    EXPECT_TRUE(particles->isPlaying());
}

TEST_F(CharacterSuperBlowSystemTest, AViewWhoseCharacterIsGoneIsSkipped) {
    ecs::Entity gone = w.MakeCharacter("gone", {1, 0, 0});
    CharacterView& view = MovesWorld::View(gone);
    gone.Destroy();
    striker.Get<CharacerAnimSuperBlowEvent>();
    w.Frame(0.02f);
    EXPECT_FALSE(view.ecsEntity.IsAlive());
    EXPECT_EQ(w.Count<DamageCmd>(), 0);
}

}  // namespace
