// Navigation costs on a battle-sized level: the mesh build and a crowd of 500 agents chasing
// moving targets, beside a plain DetourCrowd with Detour's default settings on the same mesh, the
// same agents and the same targets.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_impl.h"

namespace {

using namespace engine;

// 60 m x 60 m ground with 50 box obstacles of 1-3 m, placed by a fixed seed.
NavGeometry Level() {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {1, 0, 0, 0}, {60, 1, 60}, true);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-27.0f, 27.0f), size(1.0f, 3.0f), turn(0.0f, 3.14159f);
    for (int i = 0; i < 50; ++i) {
        glm::vec3 s(size(rng), 1.5f, size(rng));
        g.AddBox({at(rng), 0.75f, at(rng)}, glm::angleAxis(turn(rng), glm::vec3(0, 1, 0)), s, true);
    }
    return g;
}

// Recast's build, and the build of geometry built before (a level that comes round again).
void BM_BuildNavMesh60mWith50Obstacles(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    const bool again = state.range(0) != 0;
    NavGeometry g = Level();
    int polys = 0;
    for (auto _ : state) {
        if (!again) NavMesh::ForgetEarlierBuilds();
        auto mesh = NavMesh::Build(g, {});
        polys = mesh ? mesh->stats().polygons : 0;
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildNavMesh60mWith50Obstacles)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr float kCrowdDt = 1.0f / 60.0f;
constexpr int kCrowdAgents = 500;
constexpr float kCrowdRadius = 0.4f;

// Ten leaders walk circles; every agent re-aims at its leader every 0.3 s, a slice per frame.
class Leaders {
  public:
    template <class Aim>
    void Tick(int agents, Aim aim) {
        t_ += kCrowdDt;
        ++frame_;
        for (int i = frame_ % 18; i < agents; i += 18) aim(i, At(i % 10));
    }

  private:
    glm::vec3 At(int k) const {
        const float a = t_ * 0.3f + static_cast<float>(k) * 0.628f;
        const float r = 10.0f + static_cast<float>(k);
        return {std::cos(a) * r, 0, std::sin(a) * r};
    }
    float t_ = 0;
    int frame_ = 0;
};

std::vector<glm::vec3> CrowdStarts() {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-28.0f, 28.0f);
    std::vector<glm::vec3> starts;
    for (int i = 0; i < kCrowdAgents; ++i) starts.push_back({at(rng), 0, at(rng)});
    return starts;
}

template <class Tick>
void MeasureCrowd(benchmark::State& state, Tick tick) {
    for (int i = 0; i < 300; ++i) tick();  // paths planned, crowd in motion
    std::uint64_t allocs = bench::AllocationCount();
    for (auto _ : state) tick();
    state.counters["allocs/update"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations()));
}

void BM_Crowd500AgentsFollowingMovingTargets(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    auto mesh = NavMesh::Build(Level(), {});
    NavCrowd crowd(*mesh);
    std::vector<NavAgentId> agents;
    NavAgentParams p;
    p.radius = kCrowdRadius;
    for (const glm::vec3& at : CrowdStarts()) agents.push_back(crowd.Add(at, {1, 0, 0, 0}, p));
    Leaders leaders;
    MeasureCrowd(state, [&] {
        leaders.Tick(kCrowdAgents, [&](int i, glm::vec3 to) { crowd.SetDestination(agents[static_cast<std::size_t>(i)], to); });
        crowd.Update(kCrowdDt);
    });
}
BENCHMARK(BM_Crowd500AgentsFollowingMovingTargets)->Unit(benchmark::kMillisecond);

// The peer: DetourCrowd as its documentation sets it up, on our mesh, with our agents' size, speed
// and acceleration and the same targets found the same way.
void BM_PlainDetourCrowd500AgentsFollowingMovingTargets(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    auto mesh = NavMesh::Build(Level(), {});
    const NavMesh::Impl& m = mesh->impl();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kCrowdAgents, kCrowdRadius, m.mesh);
    const NavAgentParams ours;
    dtCrowdAgentParams p{};
    p.radius = kCrowdRadius;
    p.height = ours.height;
    p.maxAcceleration = ours.acceleration;
    p.maxSpeed = ours.speed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;  // Detour's default pattern
    const NavCrowdSettings settings;
    std::vector<int> agents;
    for (const glm::vec3& at : CrowdStarts()) {
        dtPolyRef ref = 0;
        float nearest[3];
        m.query->findNearestPoly(&at.x, &settings.queryExtents.x, &m.filter, &ref, nearest);
        agents.push_back(crowd->addAgent(nearest, &p));
    }
    Leaders leaders;
    MeasureCrowd(state, [&] {
        leaders.Tick(kCrowdAgents, [&](int i, glm::vec3 to) {
            dtPolyRef ref = 0;
            float nearest[3];
            m.query->findNearestPoly(&to.x, &settings.queryExtents.x, &m.filter, &ref, nearest);
            if (ref) crowd->requestMoveTarget(agents[static_cast<std::size_t>(i)], ref, nearest);
        });
        crowd->update(kCrowdDt, nullptr);
    });
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_PlainDetourCrowd500AgentsFollowingMovingTargets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
