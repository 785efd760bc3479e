// Trigger pairs at scale: made only on layers that meet, ended exactly with a removed collider, and
// a stream of enters and leaves that turns the touching set into the true one step by step, in
// its stated order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/internal/shape_math.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;
// The game's sides: each side's eyes see only the other side's bodies.
constexpr int kHero = 8, kEnemy = 9, kHeroEye = 10, kEnemyEye = 11;

PhysicsSettings GameMatrix() {
    PhysicsSettings s;
    for (auto [a, b] : {std::pair{kHeroEye, kHero},
                        {kHeroEye, kHeroEye},
                        {kHeroEye, kEnemyEye},
                        {kEnemyEye, kEnemy},
                        {kEnemyEye, kEnemyEye},
                        {kHero, kHero}})
        s.matrix.Set(a, b, false);
    return s;
}

ColliderDesc Eye(glm::vec3 at, int layer, float radius = 5) {
    ColliderDesc d;
    d.shape = {ShapeKind::Sphere, {}, radius};
    d.position = at;
    d.layer = layer;
    d.isTrigger = true;
    return d;
}
ColliderDesc Body(glm::vec3 at, int layer) {
    ColliderDesc d;
    d.shape = {ShapeKind::Capsule, {0, 0.9f, 0}, 0.3f, 1.8f};
    d.position = at;
    d.layer = layer;
    return d;
}

using Contact = std::pair<std::uint32_t, std::uint32_t>;  // trigger, other by index

std::vector<Contact> Leaves(const PhysicsWorld& w) {
    std::vector<Contact> out;
    for (const TriggerEvent& e : w.Events())
        if (e.kind == TriggerEvent::Kind::Leave) out.push_back({e.trigger.index, e.other.index});
    return out;
}

TEST(TriggerPairs, PairsOnLayersTheMatrixIgnoresAreNeverMade) {
    PhysicsWorld w(GameMatrix());
    // a bunched army with its eyes, every eye over dozens of its own bodies
    std::vector<ColliderId> clones, eyes;
    auto grid = [](int i, float x) {
        return glm::vec3{x + static_cast<float>(i % 10) * 1.2f, 0, static_cast<float>(i / 10) * 1.2f};
    };
    for (int i = 0; i < 100; ++i) {
        clones.push_back(w.AddCollider(Body(grid(i, 0), kHero)));
        eyes.push_back(w.AddCollider(Eye(grid(i, 0) + glm::vec3(0, 1, 0), kHeroEye)));
    }
    for (int step = 0; step < 20; ++step) {  // marching, so every leaf moves and searches again
        for (int i = 0; i < 100; ++i) {
            const float x = 0.1f * static_cast<float>(step);
            w.SetPose(clones[static_cast<std::size_t>(i)], grid(i, x), {1, 0, 0, 0});
            w.SetPose(eyes[static_cast<std::size_t>(i)], grid(i, x) + glm::vec3(0, 1, 0), {1, 0, 0, 0});
        }
        w.Step(kDt);
    }
    EXPECT_EQ(w.Stats().triggerPairsMade, 0u);
    EXPECT_TRUE(w.Events().empty());

    ColliderId enemy = w.AddCollider(Body({7, 0, 5}, kEnemy));
    ColliderId enemyEye = w.AddCollider(Eye({7, 1, 5}, kEnemyEye));
    w.Step(kDt);
    const PhysicsStats met = w.Stats();
    EXPECT_GT(met.triggerPairs, 0u);
    for (const TriggerEvent& e : w.Events()) {
        const bool heroSees = e.trigger != enemyEye;
        EXPECT_EQ(heroSees ? e.other : e.trigger, heroSees ? enemy : enemyEye) << "only across the sides";
    }

    // a clone turned enemy pairs with the clones' eyes from the next step on; back, and it is gone
    w.ClearEvents();
    w.SetLayer(clones[55], kEnemy);
    w.Step(kDt);
    EXPECT_GT(w.Stats().triggerPairs, met.triggerPairs);
    w.SetLayer(clones[55], kHero);
    w.Step(kDt);
    EXPECT_EQ(w.Stats().triggerPairs, met.triggerPairs);
    EXPECT_EQ(Leaves(w).size(), w.Events().size() / 2) << "each enter of the turncoat left again";
}

TEST(TriggerPairs, RemovalEndsExactlyTheRemovedCollidersPairs) {
    PhysicsWorld w(GameMatrix());
    ColliderId left = w.AddCollider(Eye({-3, 1, 0}, kHeroEye));
    ColliderId right = w.AddCollider(Eye({3, 1, 0}, kHeroEye));
    ColliderId far =
        w.AddCollider(Eye({5.6f, 1, 0}, kHeroEye));  // its leaf reaches the middle, its sphere not
    ColliderId middle = w.AddCollider(Body({0, 0, 0}, kEnemy));
    ColliderId nearLeft = w.AddCollider(Body({-4, 0, 0}, kEnemy));
    ColliderId nearRight = w.AddCollider(Body({4, 0, 0}, kEnemy));
    w.Step(kDt);
    ASSERT_EQ(w.Stats().touchingPairs, 5u);  // the middle in two eyes, the flanks in three
    const std::size_t pairs = w.Stats().triggerPairs;
    w.ClearEvents();

    w.RemoveCollider(middle);
    EXPECT_EQ(Leaves(w), (std::vector<Contact>{{left.index, middle.index}, {right.index, middle.index}}));
    EXPECT_EQ(w.Events().size(), 2u);
    EXPECT_EQ(w.Stats().triggerPairs, pairs - 3) << "the far eye's pair ends too, without a leave";
    w.ClearEvents();
    w.Step(kDt);
    EXPECT_TRUE(w.Events().empty()) << "the others are as they were";

    // the pairs that moved in the lists still answer for themselves
    w.SetPose(nearRight, {20, 0, 0}, {1, 0, 0, 0});
    w.Step(kDt);
    EXPECT_EQ(Leaves(w),
              (std::vector<Contact>{{right.index, nearRight.index}, {far.index, nearRight.index}}));
    w.ClearEvents();
    w.RemoveCollider(left);
    EXPECT_EQ(Leaves(w), (std::vector<Contact>{{left.index, nearLeft.index}}));
    w.ClearEvents();
    w.SetPose(nearLeft, {3, 0, 0}, {1, 0, 0, 0});
    w.Step(kDt);
    ASSERT_EQ(w.Events().size(), 2u);
    for (const TriggerEvent& e : w.Events()) {
        EXPECT_EQ(e.kind, TriggerEvent::Kind::Enter);
        EXPECT_EQ(e.other, nearLeft);
    }
    EXPECT_EQ(w.Events()[0].trigger, right);
    EXPECT_EQ(w.Events()[1].trigger, far);
}

// Colliders walk, change layers, go and come back at random; after every change the events must
// turn the touching set we keep into the one a test of every trigger against every solid gives,
// each step's events in (trigger, other) order.
// A crowd of eyes and bodies walking about, coming and going and changing sides; with `mostStand`,
// three in four stand (some start walking halfway), standing ones change their shapes now and
// then, and the matrix changes twice: pairs of colliders that hold still must still follow.
void PlayCrowd(bool mostStand) {
    PhysicsWorld w(GameMatrix());
    CollisionMatrix matrix = w.settings().matrix;
    struct Mover {
        ColliderDesc desc;
        ColliderId id;
        glm::vec3 velocity;
        glm::vec3 walk;  // the velocity a standing one takes when it starts
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Mover> movers;
    for (int i = 0; i < 60; ++i) {
        const bool enemy = i % 2 == 1;
        glm::vec3 at{unit(rng) * 12, 0, unit(rng) * 12};
        ColliderDesc d = i % 3 == 0 ? Eye(at, enemy ? kEnemyEye : kHeroEye, 2 + 2 * std::abs(unit(rng)))
                                    : Body(at, enemy ? kEnemy : kHero);
        if (i % 7 == 0) d.shape = {ShapeKind::Box, {0, 0.5f, 0}, 0.5f, 2.0f, 1, {1.5f, 1, 0.8f}};
        const glm::vec3 v = glm::vec3(unit(rng), 0, unit(rng)) * 8.0f;
        const bool stands = mostStand && i % 4 != 0;
        if (mostStand && d.isTrigger) d.shape.radius *= 2;  // standing pairs that touch, plenty
        movers.push_back({d, w.AddCollider(d), stands ? glm::vec3(0.0f) : v, v});
    }
    std::set<Contact> touching;
    auto apply = [&](const char* when) {
        for (std::size_t i = 0; i < w.Events().size(); ++i) {
            const TriggerEvent& e = w.Events()[i];
            const Contact c{e.trigger.index, e.other.index};
            if (i > 0) {
                const TriggerEvent& p = w.Events()[i - 1];
                EXPECT_LT((Contact{p.trigger.index, p.other.index}), c) << when << ": out of order";
            }
            if (e.kind == TriggerEvent::Kind::Enter) {
                EXPECT_TRUE(touching.insert(c).second) << when << ": entered twice";
            } else {
                EXPECT_EQ(touching.erase(c), 1u) << when << ": left without entering";
            }
        }
        w.ClearEvents();
    };
    auto truth = [&] {
        std::set<Contact> out;
        for (const Mover& t : movers) {
            if (!t.id || !t.desc.isTrigger) continue;
            for (const Mover& o : movers) {
                if (!o.id || o.desc.isTrigger || !matrix.Collides(t.desc.layer, o.desc.layer)) continue;
                if (ShapesOverlap(PlaceShape(t.desc.shape, t.desc.position, t.desc.rotation),
                                  PlaceShape(o.desc.shape, o.desc.position, o.desc.rotation)))
                    out.insert({t.id.index, o.id.index});
            }
        }
        return out;
    };
    std::uniform_int_distribution<std::size_t> pick(0, movers.size() - 1);
    for (int step = 0; step < 400; ++step) {
        if (mostStand && step == 200)
            for (std::size_t i = 1; i < movers.size(); i += 4) movers[i].velocity = movers[i].walk;
        if (mostStand && step % 7 == 3) {  // a standing one grows or shrinks
            Mover& m = movers[pick(rng)];
            if (m.id && m.velocity == glm::vec3(0.0f)) {
                m.desc.shape.radius = m.desc.shape.radius > 1.0f ? 0.3f : 3.0f;
                w.SetShape(m.id, m.desc.shape);
            }
        }
        if (mostStand && (step == 120 || step == 300)) {  // the eyes' sides swap, then swap back
            const bool swapped = step == 120;
            matrix = GameMatrix().matrix;
            matrix.Set(kHeroEye, kEnemy, !swapped);
            matrix.Set(kHeroEye, kHero, swapped);
            w.SetMatrix(matrix);
        }
        for (Mover& m : movers) {
            if (!m.id) continue;
            if (mostStand && m.velocity == glm::vec3(0.0f)) continue;  // as the module does: not posed
            m.desc.position += m.velocity * kDt;
            for (int k : {0, 2})
                if (std::abs(m.desc.position[k]) > 12) m.velocity[k] = -m.velocity[k];
            w.SetPose(m.id, m.desc.position, m.desc.rotation);
        }
        if (step % 5 == 0) {  // one goes, or comes back
            Mover& m = movers[pick(rng)];
            if (m.id) {
                w.RemoveCollider(m.id);
                apply("removal");
                m.id = {};
            } else {
                m.id = w.AddCollider(m.desc);
            }
        }
        if (step % 9 == 0) {  // one changes sides
            Mover& m = movers[pick(rng)];
            const bool eye = m.desc.isTrigger;
            const bool enemy = m.desc.layer == kEnemy || m.desc.layer == kEnemyEye;
            m.desc.layer = eye ? (enemy ? kHeroEye : kEnemyEye) : (enemy ? kHero : kEnemy);
            if (m.id) w.SetLayer(m.id, m.desc.layer);
        }
        w.Step(kDt);
        apply("step");
        ASSERT_EQ(touching, truth()) << "step " << step;
        ASSERT_EQ(w.Stats().touchingPairs, touching.size());
    }
}

TEST(TriggerPairs, EventsTurnTheTouchingSetIntoTheTrueOneStepByStep) {
    PlayCrowd(false);
}

TEST(TriggerPairs, PairsOfCollidersThatHoldStillFollowShapeLayerAndMatrixChanges) {
    PlayCrowd(true);
}

}  // namespace
}  // namespace engine
