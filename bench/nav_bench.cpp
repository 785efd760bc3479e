// Navigation costs on a battle-sized level: the mesh build and a crowd of 500 agents chasing
// moving targets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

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

void BM_BuildNavMesh60mWith50Obstacles(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    NavGeometry g = Level();
    int polys = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(g, {});
        polys = mesh ? mesh->stats().polygons : 0;
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildNavMesh60mWith50Obstacles)->Unit(benchmark::kMillisecond);

void BM_Crowd500AgentsFollowingMovingTargets(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    auto mesh = NavMesh::Build(Level(), {});
    NavCrowd crowd(*mesh);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-28.0f, 28.0f);
    std::vector<NavAgentId> agents;
    NavAgentParams p;
    p.radius = 0.4f;
    for (int i = 0; i < 500; ++i) agents.push_back(crowd.Add({at(rng), 0, at(rng)}, {1, 0, 0, 0}, p));
    // ten leaders walk circles; every agent re-aims at its leader every 0.3 s, a slice per frame
    constexpr float kDt = 1.0f / 60.0f;
    float t = 0;
    int frame = 0;
    auto leader = [&](int k) {
        float a = t * 0.3f + static_cast<float>(k) * 0.628f;
        return glm::vec3(std::cos(a) * (10.0f + static_cast<float>(k)), 0,
                         std::sin(a) * (10.0f + static_cast<float>(k)));
    };
    auto tick = [&] {
        t += kDt;
        ++frame;
        for (std::size_t i = frame % 18; i < agents.size(); i += 18)
            crowd.SetDestination(agents[i], leader(static_cast<int>(i % 10)));
        crowd.Update(kDt);
    };
    for (int i = 0; i < 300; ++i) tick();  // paths planned, crowd in motion
    std::uint64_t allocs = bench::AllocationCount();
    for (auto _ : state) tick();
    state.counters["allocs/update"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Crowd500AgentsFollowingMovingTargets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
