// Navigation agents on scene objects: the mesh from marked static objects (or baked beside the
// scene's file), agents moving and turning their objects, disabled agents leaving them alone.
#include "engine/nav/nav_module.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/load_error.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

// Frame counts below are thirtieths of a second: 150 frames are 5 s.
constexpr float kDt = 1.0f / 30.0f;

struct NavModuleTest : ::testing::Test {
    // Declared before the scene, so it is destroyed after it and the agents are torn down while
    // their module still exists.
    NavModule nav;
    Scene scene;

    void SetUp() override {
        Time::Reset();
        // The floor's top is at y = 0 and reaches 10 units each way. It gets its size from a
        // collider, while the block has none and states its size on the static marker.
        GameObject* floor = scene.CreateObject("floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        floor->AddComponent<NavMeshStatic>();
        GameObject* block = scene.CreateObject("block");
        block->transform()->SetPosition({0, 1, 0});
        auto* s = block->AddComponent<NavMeshStatic>();
        // The block stays part of the geometry but is marked as not walkable, so agents have to go
        // round x and z from -2 to 2.
        s->walkable = false;
        s->size = {4, 2, 4};
    }
    // The object is placed before the component is added, so the agent never exists at the origin,
    // which is inside the block.
    NavMeshAgent* Agent(glm::vec3 at) {
        GameObject* o = scene.CreateObject("bot");
        o->transform()->SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Drives the module directly, without a frame loop: physics, scene callbacks and the Time
    // clock do not move between these updates.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) nav.Update(kDt);
    }
};

TEST_F(NavModuleTest, AgentWalksItsObjectToTheDestinationFacingTheWay) {
    // At z = 6 the way is clear of the block, so this is a straight walk of 12 units.
    NavMeshAgent* a = Agent({-6, 0, 6});
    ASSERT_TRUE(a->SetDestination({6, 0, 6}));
    Frames(150);
    EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(6, 0, 6)), 0.2f);
    EXPECT_FALSE(a->hasPath());
    // Above 0.9 means facing within about 26 degrees of +x, the direction of travel.
    EXPECT_GT(a->transform()->forward().x, 0.9f);
    // x = 60 is far beyond the floor's edge at 10, so there is no mesh near enough to aim for.
    EXPECT_FALSE(a->SetDestination({60, 0, 6}));
}

TEST_F(NavModuleTest, DisabledAgentStaysStillAndRefusesDestinations) {
    NavMeshAgent* a = Agent({-6, 0, 6});
    ASSERT_TRUE(a->SetDestination({6, 0, 6}));
    // Two thirds of a second: long enough to be under way, too short to arrive, so the agent is
    // switched off in the middle of a walk.
    Frames(20);
    a->SetEnabled(false);
    glm::vec3 held = a->transform()->position();
    Frames(60);
    // Compared exactly, since a disabled agent must not write to its transform at all.
    EXPECT_EQ(a->transform()->position(), held);
    EXPECT_FALSE(a->SetDestination({6, 0, -6}));
    a->transform()->SetPosition({-6, 0, -6});  // moved by hand while off, as a dead body is
    Frames(5);
    EXPECT_EQ(a->transform()->position(), glm::vec3(-6, 0, -6));
    a->SetEnabled(true);
    EXPECT_TRUE(a->SetDestination({6, 0, -6})) << "back in the crowd where its object is";
    Frames(150);
    EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(6, 0, -6)), 0.2f);
}

TEST_F(NavModuleTest, MoveCarriesTheObjectAlongTheMeshOnly) {
    NavMeshAgent* a = Agent({-6, 0, 0.5f});
    Frames(1);
    // The moves add up to 10 units, which would carry the object from x = -6 through the block to
    // x = 4. The position is read straight after each Move with no update between, so Move itself
    // has to keep the object on the mesh.
    for (int i = 0; i < 100; ++i) {
        a->Move({0.1f, 0, 0});
        glm::vec3 p = a->transform()->position();
        ASSERT_FALSE(std::abs(p.x) < 2 && std::abs(p.z) < 2) << "into the block at step " << i;
    }
    // The block's face is at x = -2 and the default agent radius is 0.5, so the mesh ends near
    // -2.5; stopping short of -3 would mean that Move gave up too early.
    EXPECT_GT(a->transform()->position().x, -3.0f) << "it moved up to the block";
}

TEST_F(NavModuleTest, AgentFollowsItsObjectWhenCodeMovesIt) {
    NavMeshAgent* a = Agent({-6, 0, 6});
    Frames(2);
    // A jump of about 17 units, much further than an agent walks in two frames. The agent has to
    // take the new place over instead of pulling its object back.
    a->transform()->SetPosition({6, 0, -6});
    Frames(2);
    EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(6, 0, -6)), 0.15f);
    EXPECT_TRUE(a->SetDestination({6, 0, 6}));
}

TEST_F(NavModuleTest, ObjectSteppedByOthersKeepsItsWalkAndCannotStepOffTheMesh) {
    NavMeshAgent* a = Agent({-6, 0, 0.5f});
    ASSERT_TRUE(a->SetDestination({-6, 0, -6}));
    Frames(2);
    // root motion stepping the object towards the block while the agent walks
    for (int i = 0; i < 60; ++i) {
        // Sixty of these steps make 9 units, more than the 4 between the start and the block. The
        // object may leave the mesh for a moment here; the update that follows must put it back,
        // which is why the check comes after it.
        a->transform()->Translate({0.15f, 0, 0});
        Frames(1);
        glm::vec3 p = a->transform()->position();
        ASSERT_FALSE(std::abs(p.x) < 2 && std::abs(p.z) < 2) << "into the block at step " << i;
    }
    EXPECT_TRUE(a->hasPath()) << "a step keeps the walk";
    Frames(200);
    EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(-6, 0, -6)), 0.2f);
}

// A scene built from a file takes the mesh baked beside it while it matches (nav_bake.h).
struct BakedScene : NavModuleTest {
    testing_support::TempFolder dir;
    // Built from dir, so it must stay declared after it. The scene file itself is never written;
    // only its path matters, for finding the bake beside it.
    std::filesystem::path sceneFile = std::filesystem::path(dir.path()) / "level.json";

    void SetUp() override {
        NavModuleTest::SetUp();
        scene.SetFile(sceneFile);
    }
    // Bakes what the scene holds at the time of the call. Call it before anything asks the module
    // for its mesh, because the bake is looked up when the mesh is first needed.
    void Bake(const NavBuildSettings& settings) {
        std::optional<NavBake> bake = BakeNavMesh(NavInputOfScene(scene, settings), nullptr);
        ASSERT_TRUE(bake && WriteNavBake(NavBakeFileOf(sceneFile), *bake, nullptr));
    }
};

TEST_F(BakedScene, TheSceneTakesItsBakedMeshWithoutBuildingIt) {
    Bake({});
    EXPECT_FALSE(NavBakeProblem(scene, sceneFile, {}));
    // Opened before the agent is made, so that it catches the messages of the mesh's first use.
    LogCapture log;
    NavMeshAgent* a = Agent({-6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "polygons baked in " + NavBakeFileOf(sceneFile).string()));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "NavMesh| built"));
    Frames(200);
    EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(6, 0, 0)), 0.2f) << "round the block";
}

TEST_F(BakedScene, ABakeOfOtherSettingsIsReportedAndTheMeshIsBuiltAnew) {
    NavBuildSettings other;
    // The default radius is 0.5, so the bake's hash no longer matches what the scene asks for.
    other.agentRadius = 0.8f;
    Bake(other);
    const std::optional<std::string> problem = NavBakeProblem(scene, sceneFile, {});
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("baked from other geometry or settings"), std::string::npos) << *problem;
    LogCapture log;
    // A bake that does not match costs a warning and a build; the scene still gets its mesh.
    ASSERT_TRUE(nav.mesh());
    EXPECT_EQ(log.Count(LogLevel::Warning, "level.nav: baked from other geometry or settings than the scene has "
                                           "now; building the mesh anew"),
              1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "NavMesh| built"));
}

TEST_F(BakedScene, ABakeLeftForASceneWithoutGeometryIsAProblem) {
    Bake({});
    Scene bare;
    // level.nav exists but this scene has no geometry to bake, so the file is a leftover. With
    // other.json there is neither a bake nor geometry, and nothing to report.
    EXPECT_TRUE(NavBakeProblem(bare, sceneFile, {}));
    EXPECT_FALSE(NavBakeProblem(bare, std::filesystem::path(dir.path()) / "other.json", {}))
        << "no file, no mesh: nothing";
}

TEST(NavModuleEmpty, SceneWithoutStaticGeometryReportsOnceAndAgentsStayPut) {
    LogCapture log;
    NavModule nav;
    Scene scene;
    GameObject* o = scene.CreateObject("bot");
    auto* a = o->AddComponent<NavMeshAgent>();
    scene.CreateObject("bot2")->AddComponent<NavMeshAgent>();
    nav.Update(kDt);
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    nav.Update(kDt);
    EXPECT_EQ(o->transform()->position(), glm::vec3(0));
    // Two agents, two updates and a refused destination all meet the missing mesh, yet the error
    // is logged once and does not flood the log each frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "NavMeshAgent| the scene has no navigation mesh"), 1);
}

TEST(NavSettings, ProjectSectionIsReadOrRefusedWithTheBadEntryNamed) {
    struct Case {
        const char* navigation;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {R"({"agentRadius": 0.4, "agentClimb": 0.3, "agentSlope": 30})", nullptr},
        {R"({"agentRadius": "wide"})", "navigation.agentRadius: expected a number of at least 0"},
        {R"({"cellSize": 0})", "navigation: cellSize and cellHeight must be above 0"},
        {R"({"agentRadiuss": 1})", "navigation: unknown setting \"agentRadiuss\""},
    };
    for (const Case& c : cases) {
        ProjectSettings project;
        LoadErrors errors;
        // Parsing succeeds for the bad sections too: it only needs valid JSON, and the navigation
        // entries are judged later by ReadSettings.
        ASSERT_TRUE(
            project.Parse(std::string(R"({"navigation": )") + c.navigation + "}", "project.json", errors));
        NavBuildSettings s;
        auto error = NavModule::ReadSettings(project, s);
        if (!c.error) {
            ASSERT_FALSE(error) << *error;
            EXPECT_EQ(s.agentRadius, 0.4f);
            EXPECT_EQ(s.agentMaxClimb, 0.3f);
            EXPECT_EQ(s.agentMaxSlope, 30.0f);
        } else {
            ASSERT_TRUE(error) << c.navigation;
            EXPECT_EQ(*error, c.error);
            // 0.5 is the default radius, so a refused section has not changed it.
            EXPECT_EQ(s.agentRadius, 0.5f) << "untouched";
        }
    }
}

}  // namespace
}  // namespace engine
