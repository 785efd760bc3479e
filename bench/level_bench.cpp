// Loading a level as a run does: the scene built from its file, then its first frame (the level's
// start and its navigation mesh). Three cases, the argument being the scene by its place in kScenes:
// - first of the run: the content read anew, every template and animator compiled on the way;
// - cold: the level's first load in a run that played another level before (the fighters'
//   templates compiled), its navigation mesh never built in the process;
// - warm: the same level again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "game_bench.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "game/data/game_saves.h"
#include "game/util/service.h"

namespace {

constexpr float kDt = 0.02f;
const char* const kScenes[] = {"tutor0", "lvl0", "lvl1", "lvl2", "lvl3", "lvl4", "lvl5", "lvl6", "lvl7", "stress"};

// The time of one load and first frame of `scene` on a fresh engine, in seconds.
double LoadOnce(bench::HeadlessEngine& engine, const std::string& scene, bool* ok) {
    const auto started = std::chrono::steady_clock::now();
    *ok = engine.scenes().LoadNow(scene);
    engine.loop().RunFrame(kDt);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

struct Quiet {
    Quiet() {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        client::Service<client::GameSaves>::Set(std::make_unique<client::GameSaves>());
        client::Service<client::GameSaves>::Get()->levelState.emplace();
    }
    ~Quiet() {
        client::Service<client::GameSaves>::Set(nullptr);
        engine::Log::SetMinLevel(engine::LogLevel::Info);
    }
};

// A fresh engine on the game's content, with `before` played first when it is given; then the timed load.
template <class Before>
void TimeFreshLoads(benchmark::State& state, const std::string& scene, Before before) {
    for (auto _ : state) {
        bench::HeadlessEngine engine(std::string(ECHO_SOURCE_DIR) + "/content");
        std::string error;
        if (!engine.Start(error)) return state.SkipWithError(error.c_str());
        bool ok = false;
        before(engine);
        engine::NavMesh::ForgetEarlierBuilds();
        state.SetIterationTime(LoadOnce(engine, scene, &ok));
        if (!ok) return state.SkipWithError("the scene did not load");
    }
}

void BM_LoadLevelFirstOfTheRun(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    Quiet quiet;
    TimeFreshLoads(state, scene, [](bench::HeadlessEngine&) {});
}
BENCHMARK(BM_LoadLevelFirstOfTheRun)->DenseRange(0, 9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadLevelCold(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    Quiet quiet;
    const std::string before = scene == "lvl0" ? "lvl1" : "lvl0";
    TimeFreshLoads(state, scene, [&](bench::HeadlessEngine& engine) {
        bool ok = false;
        LoadOnce(engine, before, &ok);
    });
}
BENCHMARK(BM_LoadLevelCold)->DenseRange(0, 9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadLevelWarm(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    Quiet quiet;
    bench::HeadlessEngine engine(std::string(ECHO_SOURCE_DIR) + "/content");
    std::string error;
    if (!engine.Start(error)) return state.SkipWithError(error.c_str());
    bool ok = false;
    LoadOnce(engine, scene, &ok);
    for (auto _ : state) {
        state.SetIterationTime(LoadOnce(engine, scene, &ok));
        if (!ok) return state.SkipWithError("the scene did not load");
    }
}
BENCHMARK(BM_LoadLevelWarm)->DenseRange(0, 9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
