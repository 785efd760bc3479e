// Colliders and bodies on scene objects: trigger calls to behaviours, contacts ending when an
// object goes away, bodies moving their objects, layers changed at run time, queries.
#include "engine/physics/physics_module.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/load_error.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Drives the physics module through scene objects, as a game would: colliders and bodies are added
// as components, the module is stepped, and the trigger calls that reach a behaviour are collected
// in a list of strings. Enters arrive during FixedStep. Exits caused by switching an object or
// collider off wait for Deliver, and those of a destroyed object come with the scene's EndOfFrame.
// Tests clear the shared list between phases, so each comparison covers only what happened since.
// The last test leaves the scene out and reads settings from project text.
constexpr float kDt = 0.02f;

// Records the calls its object gets, as "enter:name" / "exit:name".
class TriggerLog : public Behaviour {
  public:
    // Not owned, and used without a null check, so it has to be set before the first step that
    // could touch the trigger.
    std::vector<std::string>* calls = nullptr;

  protected:
    void OnTriggerEnter(Collider& other) override { calls->push_back("enter:" + other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { calls->push_back("exit:" + other.gameObject()->name()); }
};

// Members are destroyed in reverse order, so the scene and its objects go first, while the module
// and the list they refer to still exist. Keep `calls` and `physics` above `scene`.
struct PhysicsModuleTest : ::testing::Test {
    std::vector<std::string> calls;
    PhysicsModule physics;
    Scene scene;

    // Time is global state; resetting it keeps one test's clock from reaching the next.
    void SetUp() override { Time::Reset(); }

    GameObject* Eye(glm::vec3 at, float radius = 5) {
        GameObject* o = scene.CreateObject("eye", 3);
        o->transform()->SetPosition(at);
        auto* s = o->AddComponent<SphereCollider>();
        s->isTrigger = true;
        s->radius = radius;
        // The listener sits on the trigger's own object, so the list shows what the eye hears, not
        // what the walker hears.
        o->AddComponent<TriggerLog>()->calls = &calls;
        return o;
    }
    GameObject* Walker(const char* name, glm::vec3 at, int layer = 8) {
        GameObject* o = scene.CreateObject(name, layer);
        o->transform()->SetPosition(at);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        // The capsule is centred 1 m above the object's origin, which is why the queries further
        // down are made around y = 1.
        c->center = {0, 1, 0};
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) physics.FixedStep(kDt);
    }
};

TEST_F(PhysicsModuleTest, TriggerObjectHearsEnterAndExitOnceEach) {
    Eye({0, 0, 0});
    GameObject* w = Walker("orc", {20, 0, 0});
    // Steps of 0.5 are exact in binary, so the walk really ends at -20. The spheres of influence
    // meet at about 5.4 m (5 + 0.4), so contact lasts from x = 5 to -5, over 21 steps, and must
    // still give a single enter and a single exit.
    for (float x = 20; x >= -20; x -= 0.5f) {
        w->transform()->SetPosition({x, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:orc", "exit:orc"}));
}

TEST_F(PhysicsModuleTest, ColliderGoingAwayEndsItsContactsWithOneExit) {
    Eye({0, 0, 0});
    GameObject* deactivated = Walker("deactivated", {1, 0, 0});
    GameObject* destroyed = Walker("destroyed", {-1, 0, 0});
    GameObject* disabled = Walker("disabled", {0, 0, 1});
    Steps(1);
    // Only the number of enters is checked, not their order.
    ASSERT_EQ(calls.size(), 3u);
    calls.clear();

    deactivated->SetActive(false);
    disabled->GetComponent<CapsuleCollider>()->SetEnabled(false);
    EXPECT_TRUE(calls.empty()) << "not inside the game's pass";
    physics.Deliver();  // end of frame
    // The exits come in the order in which the two were switched off.
    EXPECT_EQ(calls, (std::vector<std::string>{"exit:deactivated", "exit:disabled"}));

    calls.clear();
    scene.Destroy(destroyed);
    // This call alone delivers the exit, without Deliver. The behaviour reads the other object's
    // name during the call, so the object must still exist at that point.
    scene.EndOfFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"exit:destroyed"})) << "before it is gone";

    calls.clear();
    Steps(5);
    physics.Deliver();
    EXPECT_TRUE(calls.empty()) << "never twice";

    deactivated->SetActive(true);
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:deactivated"})) << "back again, a fresh contact";
}

TEST_F(PhysicsModuleTest, TriggerThatGoesAwayCallsNobodyAndStartsAfreshWhenBack) {
    GameObject* eye = Eye({0, 0, 0});
    Walker("orc", {1, 0, 0});
    Steps(1);
    calls.clear();
    eye->SetActive(false);
    physics.Deliver();
    Steps(3);
    // When the trigger itself goes away its behaviour gets no exit, unlike when the other collider
    // goes.
    EXPECT_TRUE(calls.empty());
    eye->SetActive(true);
    Steps(1);
    // The orc never moved, yet it enters again: the old contact was not kept while the eye was
    // inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:orc"}));
}

TEST_F(PhysicsModuleTest, LayerChangeOfTheObjectTakesEffectAtTheNextStep) {
    PhysicsSettings s;
    // Layers 3 and 12 ignore each other. The prop starts on 13, which the eye does meet, and is
    // moved to 12 later.
    s.matrix.Set(3, 12, false);
    PhysicsModule local(s);  // the most recent module is the current one
    // Declared after the local module, so its colliders belong to that one and are gone before it
    // is destroyed.
    Scene sc;
    GameObject* eye = sc.CreateObject("eye", 3);
    auto* sphere = eye->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 3;
    eye->AddComponent<TriggerLog>()->calls = &calls;
    GameObject* prop = sc.CreateObject("prop", 13);
    prop->AddComponent<BoxCollider>();
    local.FixedStep(kDt);
    ASSERT_EQ(calls, (std::vector<std::string>{"enter:prop"}));
    calls.clear();
    prop->SetLayer(12);
    local.Deliver();
    // Deliver doesn't look at layers. The change is noticed by the next step, which then ends the
    // contact.
    EXPECT_TRUE(calls.empty());
    local.FixedStep(kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit:prop"}));
}

TEST_F(PhysicsModuleTest, BodyMadeAtRunTimeFallsRestsAndIsThrown) {
    GameObject* ground = scene.CreateObject("ground");
    auto* box = ground->AddComponent<BoxCollider>();
    box->size = {50, 1, 50};
    // Half a metre down with a height of 1 puts the top of the ground at y = 0.
    box->center = {0, -0.5f, 0};

    GameObject* proxy = scene.CreateObject("cfall", 14);
    proxy->transform()->SetPosition({0, 2, 0});
    auto* rb = proxy->AddComponent<Rigidbody>();
    auto* sphere = proxy->AddComponent<SphereCollider>();
    sphere->radius = 0.9f;
    // The sphere's lowest point is the object's origin (0.9 up, radius 0.9), so the object rests
    // with its own y at 0.
    sphere->center = {0, 0.9f, 0};
    rb->mass = 5;
    rb->constraints = FreezeRotation;

    // Two seconds; a free fall of 2 m takes about 0.64 s, and the rest is for settling.
    Steps(100);
    EXPECT_NEAR(proxy->transform()->position().y, 0.0f, 0.05f) << "the object follows its body to rest";
    // The dot product is the squared speed, so 0.07 stands for about 0.26 m/s. The same threshold
    // tells rest from motion after the push.
    EXPECT_LT(glm::dot(rb->velocity(), rb->velocity()), 0.07f);

    glm::vec3 push = proxy->transform()->TransformDirection({0, 1.7f, -1}) * 400.0f;
    // An impulse is divided by the mass: (0, 680, -400) over 5 kg adds 136 m/s upwards. The ten
    // steps below last 0.2 s, time for far more than the 3 m asked for.
    rb->AddForce(push, ForceMode::Impulse);
    EXPECT_GT(glm::dot(rb->velocity(), rb->velocity()), 0.07f) << "read right after the push";
    Steps(10);
    EXPECT_GT(rb->position().y, 3.0f);
    EXPECT_EQ(rb->position(), proxy->transform()->position());
    // Rotation is frozen, so the fall and the throw must leave it exactly at identity.
    EXPECT_EQ(proxy->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(PhysicsModuleTest, StandingColliderTakesItsParentsScaleAndItsOwnFields) {
    GameObject* holder = scene.CreateObject("holder", 0);
    GameObject* eye = Eye({0, 0, 0}, 1);
    eye->transform()->SetParent(holder->transform());
    // The capsule's near side is at x = 2.6. The eye reaches 1 m at first, 4 m once its parent is
    // scaled and 2 m with the smaller radius, so only the middle state touches.
    Walker("w", {3, 0, 0});
    Steps(1);
    EXPECT_TRUE(calls.empty());
    holder->transform()->SetLocalScale(glm::vec3(4));  // neither moves: the eye grows to 4 m
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:w"}));
    calls.clear();
    eye->GetComponent<SphereCollider>()->radius = 0.5f;  // 2 m now
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit:w"}));
}

TEST_F(PhysicsModuleTest, QueriesReturnTheCollidersOfObjects) {
    GameObject* a = Walker("a", {0, 0, 0});
    Walker("b", {0.5f, 0, 0});
    Walker("c", {1, 0, 0});
    Walker("far", {10, 0, 0});
    Eye({0, 0, 0}, 1);
    std::array<Collider*, 2> two{};
    // Three walkers match, but the result is limited to what the array can hold.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.2f, two, LayerMask::Of(8)), 2);
    // No step has run in this test, so queries must see colliders as soon as they are added. With
    // room for all, the count is the three near walkers plus the eye, or without it when triggers
    // are ignored.
    std::array<Collider*, 8> eight{};
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.2f, eight, LayerMask::Everything(), QueryTriggers::Collide),
              4);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.2f, eight, LayerMask::Everything(), QueryTriggers::Ignore),
              3);

    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Linecast({-5, 0.5f, 0}, {5, 0.5f, 0}, hit, LayerMask::Of(8), QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, a->GetComponent<Collider>());
    // The nearest surface is the side of the first capsule, 0.4 m before its axis.
    EXPECT_NEAR(hit.point.x, -0.4f, 1e-4f);
    ASSERT_TRUE(
        Physics::Linecast({-5, 0.5f, 0}, {5, 0.5f, 0}, hit, LayerMask::Everything(), QueryTriggers::Collide));
    // With every layer allowed the eye comes first: at y = 0.5 its 1 m sphere begins at x = -0.87,
    // ahead of the capsule's -0.4.
    EXPECT_EQ(hit.collider->gameObject()->name(), "eye");
}

TEST(PhysicsSettingsTest, ProjectSectionIsReadOrRefusedWithTheBadEntryNamed) {
    struct Case {
        const char* physics;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {R"({"gravity": [0, -5, 0], "queriesHitTriggers": false, "ignoreCollisions": [["Explodable", 14]]})",
         nullptr},
        {R"({"gravity": [0, -5]})", "physics.gravity: expected [x, y, z]"},
        {R"({"ignoreCollisions": [["Nowhere", 1]]})",
         "physics.ignoreCollisions: pair 0: unknown layer \"Nowhere\""},
        {R"({"ignoreCollisions": [[3, 40]]})", "physics.ignoreCollisions: pair 0: layer 40 is not in 0-31"},
        {R"({"gravityy": [0, 1, 0]})", "physics: unknown setting \"gravityy\""},
    };
    for (const Case& c : cases) {
        ProjectSettings project;
        LoadErrors errors;
        // The section is put into a whole project text that names layer 13, so that a case can
        // refer to a layer by name or by number.
        std::string text = std::string(R"({"layers": {"13": "Explodable"}, "physics": )") + c.physics + "}";
        // Parsing succeeds for the bad sections too; their content is judged only by ReadSettings.
        ASSERT_TRUE(project.Parse(text, "project.json", errors)) << c.physics;
        PhysicsSettings s;
        auto error = PhysicsModule::ReadSettings(project, s);
        if (!c.error) {
            EXPECT_FALSE(error) << *error;
            EXPECT_EQ(s.gravity.y, -5.0f);
            EXPECT_FALSE(s.queriesHitTriggers);
            // The name and the number were resolved to the pair 13 and 14. That 13 still meets
            // itself shows that only the listed pair was switched off.
            EXPECT_FALSE(s.matrix.Collides(13, 14));
            EXPECT_TRUE(s.matrix.Collides(13, 13));
        } else {
            ASSERT_TRUE(error) << c.physics;
            EXPECT_EQ(*error, c.error);
            // A refused section must leave the default gravity in place, even in the case whose
            // gravity entry is the bad one.
            EXPECT_EQ(s.gravity.y, -9.81f) << "untouched";
        }
    }
}

}  // namespace
}  // namespace engine
