// Navigation mesh building and crowd agents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

// Builds a navigation mesh from box geometry, walks agents over it in fixed 30 Hz steps and checks
// where they end up and what gets logged. The fixture builds the same small level before each of
// its tests, and each crowd test then makes its own crowd on that mesh. An agent is added, given a
// destination or moved directly, and advanced by Update; positions, parking and paths are read
// back between updates. The build tests at the end skip the fixture and call the builder
// themselves, to look at its errors, its reuse of earlier meshes and its size limit.
constexpr float kDt = 1.0f / 30.0f;
const glm::quat kId(1, 0, 0, 0);

// A 20 m square floor with a 4 m wall block in the middle.
NavGeometry Level() {
    // Boxes are given by centre and full size, so the floor spans y -1 to 0 with its top at y = 0,
    // and the block stands on it from y 0 to 2. The last argument says whether the box may be
    // walked on.
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, kId, {20, 1, 20}, true);
    g.AddBox({0, 1, 0}, kId, {4, 2, 4}, false);
    return g;
}

// Height is ignored, and a point exactly on a face counts as outside. Agent positions are centres,
// so one that keeps its distance from the wall never gets here.
bool InsideBlock(glm::vec3 p) {
    return std::abs(p.x) < 2.0f && std::abs(p.z) < 2.0f;
}

struct NavTest : ::testing::Test {
    std::unique_ptr<NavMesh> mesh;
    void SetUp() override {
        // The capture has to exist before the build starts, or the line checked below would be
        // missed. Tests sharing a process build the same level again, so a reused mesh must log
        // this line too.
        LogCapture log;
        mesh = NavMesh::Build(Level(), {});
        // A fatal failure in SetUp makes gtest skip the test body, so no test dereferences a null
        // mesh.
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "NavMesh| built")) << "the build is logged with its time";
    }
    // Runs the crowd until the agent has no path left (or time runs out); returns the seconds taken.
    float Walk(NavCrowd& crowd, NavAgentId a, float seconds, bool* everInBlock = nullptr) {
        // HasPath is asked before each update, so an agent without a path returns 0 at once. On a
        // timeout the result is at least `seconds`, which is why a caller can take t < seconds as
        // proof of arrival.
        float t = 0;
        for (; t < seconds && crowd.HasPath(a); t += kDt) {
            crowd.Update(kDt);
            // The flag is only ever raised, so one bad frame is remembered; the caller must start
            // it at false.
            if (everInBlock && InsideBlock(crowd.Position(a))) *everInBlock = true;
        }
        return t;
    }
};

TEST_F(NavTest, AgentWalksAroundTheBlockReachesThePointAndStops) {
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 0}, kId, {});
    ASSERT_TRUE(crowd.IsOnMesh(a));
    // The straight line from x -6 to 6 at z = 0 runs through the block, so arriving at all needs a
    // detour.
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 0}));
    bool inBlock = false;
    float t = Walk(crowd, a, 20, &inBlock);
    EXPECT_LT(t, 20) << "arrived";
    EXPECT_FALSE(inBlock);
    EXPECT_LT(glm::distance(crowd.Position(a), glm::vec3(6, 0, 0)), 0.2f);
    // Losing the path does not yet mean standing still. Two more seconds let the agent brake, and
    // show that it doesn't drift away from the point afterwards.
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::length(crowd.Velocity(a)), 0.05f) << "and stands";
    EXPECT_LT(glm::distance(crowd.Position(a), glm::vec3(6, 0, 0)), 0.2f);
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkEarlier) {
    NavCrowd crowd(*mesh);
    NavAgentParams p;
    // The row z = 6 is clear of the block, so the walk is straight along x and should end 2 m
    // short of 6, at about x = 4.
    p.stoppingDistance = 2;
    NavAgentId a = crowd.Add({-6, 0, 6}, kId, p);
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 6}));
    Walk(crowd, a, 20);
    EXPECT_FALSE(crowd.HasPath(a));
    EXPECT_NEAR(crowd.Position(a).x, 4.0f, 0.5f);
}

TEST_F(NavTest, DestinationIsAcceptedOnlyWithMeshWithinTheQueryExtents) {
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 0}, kId, {});
    EXPECT_TRUE(crowd.SetDestination(a, {5, 1.5f, 5})) << "a little above the floor";
    EXPECT_FALSE(crowd.SetDestination(a, {60, 0, 0})) << "far off the mesh";
    EXPECT_FALSE(crowd.SetDestination(a, {5, 30, 5})) << "far above it";
    // The two refused calls came after the accepted one, so the destination still has to be the
    // accepted x = 5. The ASSERT guards the dereference on the next line.
    ASSERT_TRUE(crowd.Destination(a));
    EXPECT_NEAR(crowd.Destination(a)->x, 5.0f, 1e-3f) << "a refused point keeps the old destination";
}

TEST_F(NavTest, StoppedAgentHaltsKeepsItsDestinationAndWalksOnWhenReleased) {
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 6}, kId, {});
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 6}));
    // Half a second gets the agent under way, so that the stop interrupts a real walk.
    for (int i = 0; i < 15; ++i) crowd.Update(kDt);
    crowd.SetStopped(a, true);
    // Braking takes time, so the held position is read only after two seconds. The next second
    // must then pass without movement.
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    glm::vec3 held = crowd.Position(a);
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::distance(held, crowd.Position(a)), 1e-3f);
    // A stopped agent still has its path. Walk would therefore run to its time limit if the agent
    // were not released first.
    EXPECT_TRUE(crowd.HasPath(a));
    crowd.SetStopped(a, false);
    Walk(crowd, a, 20);
    EXPECT_LT(glm::distance(crowd.Position(a), glm::vec3(6, 0, 6)), 0.2f);
}

TEST_F(NavTest, StandingAgentParksYetWalkersGoAroundItAndShoveItWhenTheyPushIn) {
    NavCrowd crowd(*mesh);
    const glm::vec3 spot(0, 0, 6);
    NavAgentId stander = crowd.Add(spot, kId, {});
    for (int i = 0; i < 5; ++i) crowd.Update(kDt);
    ASSERT_TRUE(crowd.IsParked(stander)) << "no destination, at rest";
    EXPECT_EQ(crowd.Velocity(stander), glm::vec3(0.0f));

    // a walker whose way runs straight through the parked agent goes round it
    NavAgentId passer = crowd.Add({-6, 0, 6}, kId, {});
    ASSERT_TRUE(crowd.SetDestination(passer, {6, 0, 6}));
    // The start value only has to be larger than any distance on this floor, so that the first
    // update replaces it.
    float closest = 100;
    for (float t = 0; t < 20 && crowd.HasPath(passer); t += kDt) {
        crowd.Update(kDt);
        closest = std::min(closest, glm::distance(crowd.Position(passer), crowd.Position(stander)));
    }
    EXPECT_FALSE(crowd.HasPath(passer)) << "got past it";
    EXPECT_GT(closest, 0.6f) << "never walked through it";
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    // Being passed at a distance must not wake the parked agent; only the pusher below does that.
    EXPECT_TRUE(crowd.IsParked(stander));

    // one sent to the very spot pushes in: the parked agent wakes and is shoved aside
    NavAgentId pusher = crowd.Add({0, 0, 2.5f}, kId, {});
    ASSERT_TRUE(crowd.SetDestination(pusher, spot));
    bool woken = false;
    for (int i = 0; i < 90; ++i) {
        crowd.Update(kDt);
        // Waking is latched because the stander may come to rest and park again before the 90
        // updates are over.
        woken = woken || !crowd.IsParked(stander);
    }
    EXPECT_TRUE(woken);
    EXPECT_GT(glm::distance(crowd.Position(stander), spot), 0.05f) << "shoved";
}

TEST_F(NavTest, ParkedAgentWakesWhenMovedOrGivenADestination) {
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 6}, kId, {});
    ASSERT_TRUE(crowd.SetDestination(a, {-3, 0, 6}));
    Walk(crowd, a, 10);
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    ASSERT_TRUE(crowd.IsParked(a)) << "arrived and at rest";
    // Move takes effect at once, without an update: the agent is awake and displaced on the next
    // lines. It arrived near x = -3, so 0.2 m more gives about -2.8, and the tolerance leaves room
    // for an inexact arrival.
    crowd.Move(a, {0.2f, 0, 0});
    EXPECT_FALSE(crowd.IsParked(a)) << "moved, as root motion moves a runner";
    EXPECT_NEAR(crowd.Position(a).x, -2.8f, 0.25f);
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    ASSERT_TRUE(crowd.IsParked(a)) << "left alone, parked again";
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 6}));
    EXPECT_FALSE(crowd.IsParked(a));
    Walk(crowd, a, 20);
    EXPECT_LT(glm::distance(crowd.Position(a), glm::vec3(6, 0, 6)), 0.2f);
}

TEST_F(NavTest, RunnerMovedEveryFrameNeverParksAndParksSoonOnceItStops) {
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 6}, kId, {});
    for (int i = 0; i < 10; ++i) crowd.Update(kDt);
    ASSERT_TRUE(crowd.IsParked(a));
    // a hero running on root motion: no destination, stepped between updates
    for (int i = 0; i < 60; ++i) {
        // 0.1 m per update is 3 m/s, and 60 of them lead from x -6 to about 0 along z = 6, clear
        // of the block and the floor's edge.
        crowd.Move(a, {0.1f, 0, 0});
        crowd.Update(kDt);
        ASSERT_FALSE(crowd.IsParked(a)) << "parked mid-run at frame " << i;
    }
    int frames = 0;
    // The limit of 60 keeps the loop finite if the agent never parks; the check below then fails
    // instead of the test hanging.
    while (!crowd.IsParked(a) && frames < 60) {
        crowd.Update(kDt);
        ++frames;
    }
    EXPECT_LE(frames, 5) << "the crowd keeps steering a runner that has stopped";
}

TEST_F(NavTest, MoveSlidesAlongTheMeshAndNeverLeavesIt) {
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 0.5f}, kId, {});
    // push straight into the block, then off the floor's edge
    for (int i = 0; i < 100; ++i) {
        // The block's face is 4 m ahead, so the agent meets it well before the 100 steps are over.
        // From then on only the 0.02 m in z can carry it on, along the wall. No update runs in
        // this test, so Move itself has to keep the agent on the mesh.
        crowd.Move(a, {0.1f, 0, 0.02f});
        ASSERT_FALSE(InsideBlock(crowd.Position(a))) << "step " << i;
    }
    EXPECT_GT(crowd.Position(a).z, 0.5f) << "slid along the wall";
    // 20 m of pushing towards a floor edge that lies at z = 10.
    for (int i = 0; i < 200; ++i) crowd.Move(a, {0, 0, 0.1f});
    EXPECT_LT(crowd.Position(a).z, 10.0f);
    EXPECT_NEAR(crowd.Position(a).y, 0.0f, 0.15f) << "on the surface";
    EXPECT_TRUE(crowd.SetDestination(a, {-6, 0, -6})) << "still a working agent";
}

TEST_F(NavTest, AgentOffTheMeshIsReportedOnceAndStaysPut) {
    LogCapture log;
    NavCrowd crowd(*mesh);
    // The floor ends at 10 m, so no mesh is near. The add still returns an id that later calls
    // accept, and the agent keeps the position it was given.
    NavAgentId a = crowd.Add({50, 0, 50}, kId, {});
    EXPECT_FALSE(crowd.IsOnMesh(a));
    EXPECT_FALSE(crowd.SetDestination(a, {0, 0, 6}));
    crowd.Move(a, {1, 0, 0});
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    EXPECT_EQ(crowd.Position(a), glm::vec3(50, 0, 50));
    // One message must cover the add, the refused destination, the move and all 30 updates;
    // otherwise a misplaced agent would fill the log every frame.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "NavMeshAgent| agent at (50.00, 0.00, 50.00) is not on the navigation mesh"),
              1);
    EXPECT_TRUE(crowd.Warp(a, {6, 0, 6})) << "placed on the mesh it becomes an agent";
    EXPECT_TRUE(crowd.SetDestination(a, {-6, 0, 6}));
}

TEST_F(NavTest, CrowdGrowsToEveryAgentTheLevelHolds) {
    NavCrowd crowd(*mesh);
    std::vector<NavAgentId> agents;
    for (int i = 0; i < 3000; ++i)  // past the 2,048 a crowd once stopped at
        agents.push_back(crowd.Add({-9.0f + 0.3f * static_cast<float>(i % 60), 0, -9.0f + 0.3f * static_cast<float>(i / 60 % 10)}, kId, {}));
    EXPECT_EQ(crowd.AgentCount(), 3000u);
    EXPECT_TRUE(std::all_of(agents.begin(), agents.end(), [&](NavAgentId a) { return crowd.IsOnMesh(a); }));
    EXPECT_TRUE(crowd.SetDestination(agents.back(), {6, 0, 6}));
}

TEST_F(NavTest, AFullCrowdSaysSoOnceAndNotThatTheAgentsAreOffTheMesh) {
    LogCapture log;
    NavCrowdSettings settings;
    // Starting at 2 with a limit of 4 makes the crowd grow once before it refuses anyone, so both
    // paths are covered.
    settings.firstCapacity = 2;
    settings.maxAgents = 4;
    NavCrowd crowd(*mesh, settings);
    std::vector<NavAgentId> agents;
    // Eight agents a metre apart from x -6 to 1, all on good floor: the first four get in and the
    // last four are refused for lack of room alone.
    for (int i = 0; i < 8; ++i) agents.push_back(crowd.Add({-6.0f + static_cast<float>(i), 0, 6}, kId, {}));
    EXPECT_TRUE(crowd.IsOnMesh(agents[3]));
    EXPECT_FALSE(crowd.IsOnMesh(agents[4])) << "refused, it stays put";
    for (int frame = 0; frame < 10; ++frame) {  // refused agents moved by their objects ask again
        for (NavAgentId a : agents) crowd.Warp(a, crowd.Position(a) + glm::vec3(0, 0, -0.01f));
        crowd.Update(kDt);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "NavMeshAgent| the crowd is full (4 agents)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not on the navigation mesh"), 0);
    // Removing a member frees its place, but a refused agent isn't let in by itself here: the warp
    // on the next line asks again.
    crowd.Remove(agents[0]);
    EXPECT_TRUE(crowd.Warp(agents[7], {2, 0, -6})) << "room again: a refused agent gets in";
}

TEST_F(NavTest, AgentTurnsTowardsItsVelocityAtItsAngularSpeed) {
    NavCrowd crowd(*mesh);
    NavAgentParams p;
    // 90 degrees a second is 3 degrees per update, so ten updates can turn at most 30. Asking for
    // more than 20 leaves room for a slow start.
    p.angularSpeed = 90;
    NavAgentId a = crowd.Add({-6, 0, 6}, kId, p);     // facing +z
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 6}));  // walks along +x
    float turned = 0;
    for (int i = 0; i < 10; ++i) {
        glm::quat before = crowd.Rotation(a);
        crowd.Update(kDt);
        // The angle between two unit quaternions is twice the arc cosine of their dot product. The
        // absolute value is needed because q and -q are the same rotation, and the cap at 1
        // because rounding could push the dot product past it and make acos return NaN.
        float step =
            glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(before, crowd.Rotation(a))))));
        EXPECT_LE(step, 90 * kDt + 0.01f);
        turned += step;
    }
    EXPECT_GT(turned, 20.0f);
    // The quarter turn from +z to +x needs at least 30 updates; with these there have been 70.
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    glm::vec3 forward = crowd.Rotation(a) * glm::vec3(0, 0, 1);
    EXPECT_GT(forward.x, 0.95f);
}

TEST_F(NavTest, DebugViewHasTheSurfaceAndTheWalkedPaths) {
    std::vector<glm::vec3> tris, lines;
    mesh->DebugTriangles(tris);
    EXPECT_GT(tris.size(), 0u);
    // Three points make a triangle, so a remainder would mean a broken list. The path lines below
    // take two points per segment, hence four for two segments.
    EXPECT_EQ(tris.size() % 3, 0u);
    NavCrowd crowd(*mesh);
    NavAgentId a = crowd.Add({-6, 0, 0}, kId, {});
    crowd.SetDestination(a, {6, 0, 0});
    crowd.Update(kDt);
    crowd.DebugPaths(lines);
    EXPECT_GE(lines.size(), 4u) << "around the block: at least two segments";
}

TEST_F(NavTest, PathGoesAroundTheBlockCornerByCornerAndIsEmptyOffTheMesh) {
    const glm::vec3 extents{1, 2, 1};
    const std::vector<glm::vec3> way = mesh->Path({0, 0, -6}, {0, 0, 6}, extents);
    ASSERT_GE(way.size(), 3u);  // the ends and at least one corner of the block between
    EXPECT_NEAR(way.front().z, -6.0f, 0.3f);
    EXPECT_NEAR(way.back().z, 6.0f, 0.3f);
    for (std::size_t i = 1; i < way.size(); ++i) {
        // The corners lie outside the block even where the line between them cuts through it, so
        // the middle of each segment is tested.
        const glm::vec3 mid = (way[i - 1] + way[i]) * 0.5f;
        EXPECT_FALSE(InsideBlock(mid)) << i;
    }
    // In the open the way is the straight line.
    const std::vector<glm::vec3> open = mesh->Path({-6, 0, -6}, {6, 0, -6}, extents);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_NEAR(open[1].x, 6.0f, 0.3f);
    // Neither z = -30 nor z = 30 has mesh within 1 m, so a bad start and a bad end are each tried
    // with the other end good.
    EXPECT_TRUE(mesh->Path({0, 0, -30}, {0, 0, 6}, extents).empty());
    EXPECT_TRUE(mesh->Path({0, 0, -6}, {0, 0, 30}, extents).empty());
}

TEST(NavBuild, GeometryWithoutAWalkableSurfaceFailsWithAReason) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(NavMesh::Build(NavGeometry{}, {}, &error));
    // No geometry at all and geometry with nothing to walk on give different reasons. Both are
    // logged as well as returned, hence the count of 2 below.
    EXPECT_EQ(error, "no walkable static geometry");
    NavGeometry walls;
    walls.AddBox({0, 1, 0}, kId, {4, 2, 4}, false);
    EXPECT_FALSE(NavMesh::Build(walls, {}, &error));
    EXPECT_NE(error.find("no walkable surface"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error, "NavMesh| build failed"), 2);
}

// Levels come round again in one run: a mesh built before is reused, but only for the very same input.
TEST(NavBuild, TheSameGeometryGivesTheSameMeshAndAChangedOneIsBuiltAnew) {
    NavGeometry g = Level();
    g.AddBox({6.25f, 0.5f, -5.5f}, kId, {1.5f, 1, 3}, false);  // a block no other test builds
    auto build = [](const NavGeometry& geometry, const NavBuildSettings& settings, bool* reused) {
        // A capture per build keeps the reuse message of one build from being counted for the
        // next.
        LogCapture log;
        auto mesh = NavMesh::Build(geometry, settings);
        *reused = log.Contains(LogLevel::Info, "the same geometry as an earlier build");
        std::vector<glm::vec3> triangles;
        if (mesh) mesh->DebugTriangles(triangles);
        return triangles;
    };
    bool reused = false;
    const std::vector<glm::vec3> first = build(g, {}, &reused);
    // A failed build also yields an empty list, and comparing empty lists below would prove
    // nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(reused);
    EXPECT_EQ(build(g, {}, &reused), first);
    EXPECT_TRUE(reused);

    NavGeometry moved = g;
    // One coordinate of one vertex is enough to make it another input. The settings count too:
    // below, only the agent radius differs.
    moved.vertices.back().x += 1.0f;
    EXPECT_NE(build(moved, {}, &reused), first);
    EXPECT_FALSE(reused);
    NavBuildSettings wider;
    wider.agentRadius = 1.0f;
    EXPECT_NE(build(g, wider, &reused), first);
    EXPECT_FALSE(reused);

    // With the earlier builds forgotten the mesh is made from scratch, and must still match the
    // first exactly, vertex for vertex.
    NavMesh::ForgetEarlierBuilds();
    EXPECT_EQ(build(g, {}, &reused), first);
    EXPECT_FALSE(reused);
}

// Recast counts the cells of its grid in ints and allocates a column for each.
TEST(NavBuild, GeometryTooLargeForTheGridFailsWithItsSizeNamed) {
    LogCapture log;
    std::string error;
    // At 0.2 m a cell, 1e4 m is 50,000 cells a side, over the limit but countable. 1e30 m gives a
    // count no int can hold, so it has to be refused before any conversion.
    for (float side : {1e30f, 1e4f}) {
        NavGeometry floor;
        floor.AddBox({0, -0.1f, 0}, kId, {side, 0.2f, side}, true);
        EXPECT_FALSE(NavMesh::Build(floor, {}, &error)) << side;
        EXPECT_NE(error.find("cells of 0.2 m; at most 4096 cells a side"), std::string::npos) << error;
    }
    NavGeometry edge;
    // 800 m is 4000 cells, just under the limit of 4096, so a long floor must still build.
    edge.AddBox({0, -0.1f, 0}, kId, {800, 0.2f, 20}, true);
    EXPECT_TRUE(NavMesh::Build(edge, {}, &error)) << error;
}

}  // namespace
}  // namespace engine
