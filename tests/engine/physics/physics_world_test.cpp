// The physics server: trigger pairs, layers, queries, bodies and fixed steps.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

// These tests add colliders to a PhysicsWorld, move them with SetPose or let bodies fall, call
// Step, and read back events, queries and poses. Events pile up until ClearEvents, so a test that
// counts per step clears after each one. The handles returned by AddCollider tie the parts
// together: events, queries and removal all speak in them. A collider added with a BodyDesc is
// moved by the simulation; one without stays where it is put.
constexpr float kDt = 0.02f;

ColliderDesc Sphere(glm::vec3 at, float r, int layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape = {ShapeKind::Sphere, {}, r};
    d.position = at;
    d.layer = layer;
    d.isTrigger = trigger;
    return d;
}
// Height 2 around a centre at y = 1 puts the foot at the given position; the straight part runs
// from 0.4 to 1.6 above it.
ColliderDesc Capsule(glm::vec3 at, int layer = 0) {
    ColliderDesc d;
    d.shape = {ShapeKind::Capsule, {0, 1, 0}, 0.4f, 2.0f};
    d.position = at;
    d.layer = layer;
    return d;
}
ColliderDesc Ground() {
    ColliderDesc d;
    // 0.5, 2 and 1 fill radius, height and axis so that the size can follow. The top face lies at
    // -0.5 + 0.5 = 0.
    d.shape = {ShapeKind::Box, {0, -0.5f, 0}, 0.5f, 2.0f, 1, {100, 1, 100}};
    return d;
}

struct Tally {
    int enters = 0, leaves = 0;
};
// Both handles must match in their roles. The queue is read, not emptied, so without ClearEvents
// between steps an event is counted twice.
Tally Count(const PhysicsWorld& w, ColliderId trigger, ColliderId other) {
    Tally t;
    for (const auto& e : w.Events()) {
        if (e.trigger != trigger || e.other != other) continue;
        (e.kind == TriggerEvent::Kind::Enter ? t.enters : t.leaves)++;
    }
    return t;
}

TEST(PhysicsTriggers, EnterAndLeaveComeOncePerPairAndChange) {
    PhysicsWorld w;
    ColliderId eye = w.AddCollider(Sphere({0, 0, 0}, 5, 0, true));
    ColliderId walker = w.AddCollider(Capsule({20, 0, 0}));
    // walk in from 20 m to 0 and back out, 0.25 m per step
    Tally total;
    // Steps 0 to 80 walk in, 81 to 160 walk out. The radii reach 5.4 together and the capsule's
    // straight part starts 0.4 above the eye's centre: at x = 5.5 the distance is 5.51, too far,
    // at 5.25 it is 5.27, so the enter falls there.
    for (int i = 0; i <= 160; ++i) {
        float x = i <= 80 ? 20.0f - 0.25f * static_cast<float>(i) : 0.25f * static_cast<float>(i - 80);
        w.SetPose(walker, {x, 0, 0}, {1, 0, 0, 0});
        w.Step(kDt);
        Tally t = Count(w, eye, walker);
        if (t.enters) {
            EXPECT_NEAR(x, 5.25f, 0.3f) << "entered at the shape edge, not at its bounds";
        }
        total.enters += t.enters;
        total.leaves += t.leaves;
        w.ClearEvents();
    }
    EXPECT_EQ(total.enters, 1);
    EXPECT_EQ(total.leaves, 1);
}

TEST(PhysicsTriggers, TriggersDoNotReportEachOtherAndCarryTheirUsers) {
    PhysicsWorld w;
    int eyeOwner = 0, bodyOwner = 0;
    ColliderDesc e = Sphere({0, 0, 0}, 2, 0, true);
    e.user = &eyeOwner;
    ColliderDesc b = Sphere({1, 0, 0}, 0.5f);
    b.user = &bodyOwner;
    ColliderId eye = w.AddCollider(e);
    // This trigger overlaps the eye as well as the body, so a report between triggers would show
    // up as a third event.
    w.AddCollider(Sphere({0.5f, 0, 0}, 2, 0, true));
    ColliderId body = w.AddCollider(b);
    w.Step(kDt);
    ASSERT_EQ(w.Events().size(), 2u);  // each eye sees the body, not the other eye
    const TriggerEvent* mine = w.Events()[0].trigger == eye ? &w.Events()[0] : &w.Events()[1];
    EXPECT_EQ(mine->other, body);
    EXPECT_EQ(mine->triggerUser, &eyeOwner);
    EXPECT_EQ(mine->otherUser, &bodyOwner);
}

TEST(PhysicsTriggers, RemovingEitherSideOfAPairEndsItWithOneLeave) {
    for (bool removeTrigger : {false, true}) {
        PhysicsWorld w;
        ColliderId eye = w.AddCollider(Sphere({0, 0, 0}, 5, 0, true));
        ColliderId walker = w.AddCollider(Capsule({1, 0, 0}));
        ColliderId bystander = w.AddCollider(Capsule({30, 0, 0}));
        w.Step(kDt);
        ASSERT_EQ(Count(w, eye, walker).enters, 1);
        w.ClearEvents();
        // No step runs between removal and check: the leave must carry handles that still match
        // after the collider is gone.
        w.RemoveCollider(removeTrigger ? eye : walker);
        EXPECT_EQ(Count(w, eye, walker).leaves, 1) << "the leave is queued at once";
        EXPECT_EQ(w.Events().size(), 1u);
        w.ClearEvents();
        for (int i = 0; i < 5; ++i) w.Step(kDt);
        EXPECT_TRUE(w.Events().empty()) << "and never again";
        EXPECT_FALSE(w.Contains(removeTrigger ? eye : walker));
        EXPECT_TRUE(w.Contains(bystander));
    }
}

TEST(PhysicsTriggers, ReAddedColliderEntersAgainUnderANewHandle) {
    PhysicsWorld w;
    ColliderId eye = w.AddCollider(Sphere({0, 0, 0}, 5, 0, true));
    ColliderId walker = w.AddCollider(Capsule({1, 0, 0}));
    w.Step(kDt);
    w.RemoveCollider(walker);
    // The freed slot may be used again, so the handle must differ; otherwise an old handle would
    // reach the new collider.
    ColliderId again = w.AddCollider(Capsule({1, 0, 0}));
    EXPECT_NE(again, walker);
    // Drops the first walker's enter and the leave its removal queued, so that the new enter is
    // the one event left to see.
    w.ClearEvents();
    w.Step(kDt);
    EXPECT_EQ(Count(w, eye, again).enters, 1);
    EXPECT_EQ(w.Events().size(), 1u);
}

TEST(PhysicsLayers, MatrixDecidesWhichPairsReport) {
    PhysicsSettings s;
    s.matrix.Set(3, 5, false);
    PhysicsWorld w(s);
    ColliderId eye = w.AddCollider(Sphere({0, 0, 0}, 5, 3, true));
    ColliderId ignored = w.AddCollider(Capsule({1, 0, 0}, 5));
    ColliderId seen = w.AddCollider(Capsule({-1, 0, 0}, 4));
    w.Step(kDt);
    EXPECT_EQ(Count(w, eye, ignored).enters, 0);
    EXPECT_EQ(Count(w, eye, seen).enters, 1);
}

TEST(PhysicsLayers, LayerChangeTakesEffectAtTheNextStep) {
    PhysicsSettings s;
    s.matrix.Set(3, 12, false);
    PhysicsWorld w(s);
    ColliderId eye = w.AddCollider(Sphere({0, 0, 0}, 5, 3, true));
    ColliderId prop = w.AddCollider(Capsule({1, 0, 0}, 13));
    w.Step(kDt);
    ASSERT_EQ(Count(w, eye, prop).enters, 1);
    w.ClearEvents();

    w.SetLayer(prop, 12);
    EXPECT_EQ(w.Layer(prop), 12);
    std::array<ColliderId, 4> buf;
    EXPECT_EQ(w.OverlapSphere({1, 0, 0}, 1, LayerMask::Of(13), QueryTriggers::Ignore, buf), 0)
        << "queries see it at once";
    EXPECT_TRUE(w.Events().empty()) << "contacts wait for the step";
    w.Step(kDt);
    EXPECT_EQ(Count(w, eye, prop).leaves, 1);

    // a change that keeps the pair valid neither leaves nor enters again
    w.SetLayer(prop, 13);
    // This step brings the enter for layer 13 back and is cleared, so what follows measures the
    // change from 13 to 14, both of which meet layer 3.
    w.Step(kDt);
    w.ClearEvents();
    w.SetLayer(prop, 14);
    w.Step(kDt);
    EXPECT_TRUE(w.Events().empty());
}

TEST(PhysicsQueries, OverlapSphereHonoursMaskTriggersAndTheBufferSize) {
    PhysicsWorld w;  // project default: queries hit triggers
    for (int i = 0; i < 10; ++i) w.AddCollider(Sphere({0.1f * static_cast<float>(i), 0, 0}, 0.3f, 1));
    w.AddCollider(Sphere({0, 0, 0}, 0.3f, 2));     // masked out
    w.AddCollider(Sphere({0, 0, 0}, 3, 1, true));  // a trigger
    w.AddCollider(Sphere({5, 0, 0}, 0.3f, 1));     // out of reach

    std::array<ColliderId, 32> big;
    std::array<ColliderId, 4> small;
    // Ten solids plus the trigger give 11. The last solid of the row, at 0.9, lies within 1.2 +
    // 0.3, while the one at 5 is far beyond.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 1.2f, LayerMask::Of(1), QueryTriggers::Default, big), 11);
    EXPECT_TRUE(w.IsTrigger(big[10])) << "solids first, then triggers";
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 1.2f, LayerMask::Of(1), QueryTriggers::Ignore, big), 10);
    // Eleven match, but the result is the number written. The first solids added have indexes 0 to
    // 3, and these fill the buffer.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 1.2f, LayerMask::Of(1), QueryTriggers::Default, small), 4);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(small[i].index, i) << "each part by handle";
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 1.2f, LayerMask{}, QueryTriggers::Default, big), 0);

    PhysicsSettings s;
    s.queriesHitTriggers = false;
    PhysicsWorld quiet(s);
    quiet.AddCollider(Sphere({0, 0, 0}, 3, 1, true));
    // Default follows the world's setting, here off; Collide overrides it.
    EXPECT_EQ(quiet.OverlapSphere({0, 0, 0}, 1, LayerMask::Everything(), QueryTriggers::Default, big), 0);
    EXPECT_EQ(quiet.OverlapSphere({0, 0, 0}, 1, LayerMask::Everything(), QueryTriggers::Collide, big), 1);
}

TEST(PhysicsQueries, LineCastReturnsTheFirstColliderFromTheStart) {
    PhysicsWorld w;
    ColliderId near = w.AddCollider(Sphere({2, 0, 0}, 0.5f, 1));
    // Added after the solid at 2 but entered at 1 - 0.3 = 0.7, before its 1.5: distance decides,
    // not order of adding.
    ColliderId trigger = w.AddCollider(Sphere({1, 0, 0}, 0.3f, 1, true));
    ColliderId far = w.AddCollider(Sphere({6, 0, 0}, 0.5f, 1));
    w.AddCollider(Sphere({4, 0, 0}, 0.5f, 2));  // another layer

    auto solid = w.LineCast({0, 0, 0}, {8, 0, 0}, LayerMask::Of(1), QueryTriggers::Ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider, near);
    EXPECT_NEAR(solid->distance, 1.5f, 1e-4f);
    EXPECT_NEAR(solid->point.x, 1.5f, 1e-4f);

    auto withTriggers = w.LineCast({0, 0, 0}, {8, 0, 0}, LayerMask::Of(1), QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider, trigger);

    // From this end the ball at 6 is entered at 6.5 and the one at 4 at 4.5, so the first hit is
    // the far one although both layers are let in.
    auto back = w.LineCast({8, 0, 0}, {0, 0, 0}, LayerMask{LayerMask::Of(1).value | LayerMask::Of(2).value},
                           QueryTriggers::Ignore);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->collider, far);

    EXPECT_FALSE(w.LineCast({0, 3, 0}, {8, 3, 0}, LayerMask::Everything(), QueryTriggers::Collide));
    EXPECT_FALSE(w.LineCast({2, 0, 0}, {2, 0, 0}, LayerMask::Everything(), QueryTriggers::Collide))
        << "empty segment";
}

TEST(PhysicsBodies, BodyFallsComesToRestAndAnImpulseThrowsIt) {
    PhysicsWorld w;
    w.AddCollider(Ground());
    ColliderDesc d = Sphere({0, 3, 0}, 0.9f, 14);
    d.shape.center = {0, 0.9f, 0};  // bottom of the sphere at the object's origin
    BodyDesc b;
    b.mass = 5;
    b.freezeRotation = glm::bvec3(true);
    ColliderId body = w.AddCollider(d, &b);

    // After 0.2 s gravity has given about -9.81 * 0.2 = -1.96, past the -1 asked for. The whole
    // fall of 3 takes about 0.78 s, so the 150 steps after that, 3 s, leave time to settle.
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_LT(w.Position(body).y, 3.0f);
    EXPECT_LT(w.Velocity(body).y, -1.0f);
    for (int i = 0; i < 150; ++i) w.Step(kDt);
    EXPECT_NEAR(w.Position(body).y, 0.0f, 0.05f) << "rests on the ground by its bottom";
    EXPECT_LT(glm::dot(w.Velocity(body), w.Velocity(body)), 0.07f);

    w.AddImpulse(body, glm::vec3(0, 1.7f, -1) * 400.0f);
    EXPECT_NEAR(w.Velocity(body).y, 1.7f * 400.0f / 5.0f, 1e-3f) << "the impulse acts at once";
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    // At 136 up and 80 along -z, 0.2 s carries the body roughly 27 and 16 units, well past both
    // limits.
    EXPECT_GT(w.Position(body).y, 5.0f);
    EXPECT_LT(w.Position(body).z, -5.0f);
    EXPECT_EQ(w.Rotation(body), glm::quat(1, 0, 0, 0)) << "rotation frozen";
}

TEST(PhysicsBodies, ForceActsOverOneStepInWorldAxes) {
    PhysicsWorld w;
    BodyDesc b;
    b.mass = 2;
    b.useGravity = false;
    ColliderId body = w.AddCollider(Sphere({0, 0, 0}, 0.5f), &b);
    // 100 / 2 * 0.02 = 1 after the first step. A force kept for the second would make it 2.
    w.AddForce(body, {0, 0, 100});
    w.Step(kDt);
    EXPECT_NEAR(w.Velocity(body).z, 100.0f / 2.0f * kDt, 1e-4f);
    w.Step(kDt);
    EXPECT_NEAR(w.Velocity(body).z, 100.0f / 2.0f * kDt, 1e-4f) << "the force is spent";
}

TEST(PhysicsBodies, BodyEntersATriggerAsItFalls) {
    PhysicsWorld w;
    ColliderId zone = w.AddCollider(Sphere({0, 0, 0}, 1, 0, true));
    BodyDesc b;
    ColliderId body = w.AddCollider(Sphere({0, 4, 0}, 0.25f), &b);
    int enters = 0;
    // Contact starts at y = 1 + 0.25, a fall of 2.75 or about 0.75 s. The 1.2 s run takes the body
    // through and out below, as a trigger does not hold it up.
    for (int i = 0; i < 60; ++i) {
        w.Step(kDt);
        enters += Count(w, zone, body).enters;
        w.ClearEvents();
    }
    EXPECT_EQ(enters, 1);
}

// A character without a body walks among the eyes without the simulation hearing of it, joins
// the simulation when it comes near a body, pushes the body aside, and leaves it again.
TEST(PhysicsBodies, WalkingCapsuleJoinsTheSimulationOnlyNearABodyAndStillMeetsEyes) {
    PhysicsWorld w;
    w.AddCollider(Ground());
    BodyDesc b;
    b.mass = 5;
    ColliderDesc ball = Sphere({0, 0, 0}, 0.5f);
    ball.shape.center = {0, 0.5f, 0};
    ColliderId body = w.AddCollider(ball, &b);
    ColliderId eye = w.AddCollider(Sphere({0, 1, 0}, 3, 0, true));
    ColliderId walker = w.AddCollider(Capsule({-8, 0, 0}));
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_EQ(w.Stats().simulated, 2u) << "the body and the ground it rests on";
    w.ClearEvents();

    struct Walk {
        Tally seen;
        std::size_t mostSimulated = 0, simulatedAtEvent = 0;
    };
    // Moves the walker in 100 even steps of 0.08, ending on the target, and notes the simulated
    // count at the step of the event and at its highest.
    auto walk = [&](float from, float to) {
        Walk r;
        for (int i = 1; i <= 100; ++i) {
            const float x = from + (to - from) * static_cast<float>(i) / 100.0f;
            w.SetPose(walker, {x, 0, 0}, {1, 0, 0, 0});
            w.Step(kDt);
            Tally t = Count(w, eye, walker);
            if (t.enters + t.leaves) r.simulatedAtEvent = w.Stats().simulated;
            r.seen.enters += t.enters;
            r.seen.leaves += t.leaves;
            r.mostSimulated = std::max(r.mostSimulated, w.Stats().simulated);
            w.ClearEvents();
        }
        return r;
    };
    Walk in = walk(-8, 0);
    EXPECT_EQ(in.seen.enters, 1);
    // The eye is met at x near -3.4, where the capsule's front at -3 is still 2.5 from the ball's
    // side.
    EXPECT_EQ(in.simulatedAtEvent, 2u) << "entered the eye while outside the simulation";
    EXPECT_EQ(in.mostSimulated, 3u) << "near the body it joined";
    // The capsule ends with its front at 0.4, where a ball that had stayed put would be inside it.
    EXPECT_GT(w.Position(body).x, 0.3f) << "and pushed the body";

    Walk out = walk(0, -8);
    EXPECT_EQ(out.seen.leaves, 1);
    EXPECT_EQ(w.Stats().simulated, 2u) << "away from the body it left";
}

// A thrown body's handle is freed when its fall ends and the next collider made takes its slot,
// as a clone's eye and body do when the army grows after a death: nothing of the body may stay
// with the slot (a stale body flag once had the simulation add a trigger as a rigid body).
TEST(PhysicsBodies, ASlotFreedByABodyServesATriggerAndASolidAsTheirOwn) {
    PhysicsWorld w;
    w.AddCollider(Ground());
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "a trigger takes the slot" : "a solid takes the slot");
        BodyDesc b;
        b.mass = 5;
        ColliderId body = w.AddCollider(Sphere({0, 2, 0}, 0.5f, 14), &b);
        for (int i = 0; i < 5; ++i) w.Step(kDt);
        w.RemoveCollider(body);
        ColliderId next = w.AddCollider(Sphere({0, 2, 0}, 1, 0, trigger));
        ASSERT_EQ(next.index, body.index) << "the freed slot is the one taken";
        EXPECT_FALSE(w.IsDynamic(next));
        // Stands 0.5 beside the centre of the sphere, so it overlaps from the first step: the
        // trigger enters once, while two solids make no event.
        ColliderId walker = w.AddCollider(Capsule({0.5f, 1, 0}));
        w.ClearEvents();
        for (int i = 0; i < 30; ++i) w.Step(kDt);
        EXPECT_EQ(w.Position(next), glm::vec3(0, 2, 0)) << "no gravity on it: it is no body";
        EXPECT_EQ(w.Stats().simulated, 0u) << "no body is left, so nothing is simulated";
        EXPECT_EQ(Count(w, next, walker).enters, trigger ? 1 : 0);
        w.RemoveCollider(walker);
        w.RemoveCollider(next);
    }
}

}  // namespace
}  // namespace engine
