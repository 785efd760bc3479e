// The hero and his army in a level: one pass of the game's schedule alone, and one whole frame of
// the loop (input, physics, the schedule, animators, navigation, late update; headless, nothing
// drawn), with the heap allocations of a steady-state pass. The hero runs in circles with the
// joystick held and the army follows; at the cap the gathering idles. 50 clones is the cap of the
// level; 1,000 is the stress case with the cap raised.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "alloc_counter.h"
#include "game_bench.h"
#include "army_fight.h"
#include "engine/anim/controller_library.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/ui/joystick.h"
#include "game/data/components.h"
#include "game/data/config_library.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"
#include "game/startup/ecs_startup.h"
#include "game/startup/game_registration.h"
#include "game/startup/world_host.h"
#include "game/util/service.h"
#include "game/views/player_view.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

using bench::PassClock;


// The tests' island (scene "army_island": the game's levels change, the measure should not) in a
// headless loop, with `clones` clones following the hero.
class ArmyLevel {
  public:
    explicit ArmyLevel(int clones) : content_(bench::GameContentWithBenchScenes(), &bench::GameRegistry()) {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        engine::Random::Seed(7);
        engine::Time::Reset();
        engine::LoadErrors errors;
        if (!content_.LoadProject(errors)) {
            Fail(errors.front().ToString());
            return;
        }
        engine::Time::SetFixedDeltaTime(content_.project().fixedStep());
        if (std::string e; !engine::LoadRenderAssets(content_.root(), &e)) {
            Fail(e);
            return;
        }
        engine::ControllerLibrary::Global().SetFolder(content_.root() / "animators");
        client::ConfigLibrary::SetFolder(content_.root());
        client::Service<client::GameSaves>::Set(std::make_unique<client::GameSaves>());
        client::Service<client::GameSaves>::Get()->levelState.emplace();

        engine::EngineSettings settings;
        if (auto e = engine::EngineHost::ReadSettings(content_.project(), settings)) {
            Fail(*e);
            return;
        }
        host_ = std::make_unique<engine::EngineHost>(content_.SceneBuilder(), &bench::GameRegistry(), settings);
        if (!host_->scenes().LoadNow("army_island")) {
            Fail("army_island did not load");
            return;
        }
        host_->RunFrame(kDt);  // scene start: the world and the hero

        startup_ = engine::Scene::Current()->FindObjectOfType<client::EcsStartup>();
        if (!startup_ || !startup_->world()) {
            Fail("army_island has no running EcsStartup");
            return;
        }
        auto* sceneData = engine::Scene::Current()->FindObjectOfType<client::SceneData>();
        sceneData->playerView->botsCloneMaxCount = clones;
        joystick_ = sceneData->joystick;
        // The army appears on a grid around the middle of the ground, as if gathered.
        const int columns = clones <= 50 ? 10 : 25;
        for (int i = 0; i < clones; ++i) {
            const float x = (static_cast<float>(i % columns) - static_cast<float>(columns) / 2.0f) * 1.2f;
            const float z =
                10.0f +
                (static_cast<float>(i / columns) - static_cast<float>(clones / columns) / 2.0f) * 1.2f;
            startup_->world()->NewEntity().Get<client::BotClone_Spawn_Cmd>().position = {x, 0, z};
        }
        for (int i = 0; i < 240; ++i) Frame();  // they join, follow, settle; pools and lists grow
        client::WorldHost::SetWatcher(&clock_);
        ok_ = true;
    }
    ~ArmyLevel() {
        client::WorldHost::SetWatcher(nullptr);
        client::Service<client::GameSaves>::Set(nullptr);
        engine::Log::SetMinLevel(engine::LogLevel::Info);
    }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int liveClones() {
        return startup_->world()
            ->GetFilter<ecs::Inc<client::Bot_PlayerClone>, ecs::Exc<client::DieFlag>>()
            .GetEntitiesCount();
    }
    PassClock& clock() { return clock_; }
    // Per-phase wall time from here on.
    engine::FrameStats& StartPhaseStats() {
        stats_.Attach(host_->loop(), 1e9, [](const std::string&) {});
        return stats_;
    }

    // The hero runs a slow circle, the joystick held all the while.
    void Steer() {
        angle_ += kDt * 0.8f;
        joystick_->Hold({std::cos(angle_), std::sin(angle_)});
    }
    void Frame() {
        Steer();
        host_->RunFrame(kDt);
    }
    // The game's schedule alone, as the level's EcsStartup runs it.
    void Pass() {
        Steer();
        engine::Time::BeginFrame(kDt);
        startup_->systems()->Run();
    }

  private:
    void Fail(std::string message) { error_ = std::move(message); }

    // The content first, so that its templates outlive the scene made from them.
    engine::Content content_;
    std::unique_ptr<engine::EngineHost> host_;
    client::EcsStartup* startup_ = nullptr;
    engine::Joystick* joystick_ = nullptr;
    PassClock clock_;
    engine::FrameStats stats_;
    float angle_ = 0;
    bool ok_ = false;
    std::string error_;
};

void Report(benchmark::State& state, ArmyLevel& level, std::uint64_t allocsBefore) {
    state.counters["clones"] = level.liveClones();
    state.counters["allocs/pass"] = static_cast<double>(bench::AllocationCount() - allocsBefore) /
                                    static_cast<double>(state.iterations());
}

void BM_GameSystemsPass(benchmark::State& state) {
    ArmyLevel level(static_cast<int>(state.range(0)));
    if (!level.ok()) return state.SkipWithError(level.error().c_str());
    for (int i = 0; i < 30; ++i) level.Pass();
    const auto before = bench::AllocationCount();
    for (auto _ : state) level.Pass();
    Report(state, level, before);
}
BENCHMARK(BM_GameSystemsPass)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    ArmyLevel level(static_cast<int>(state.range(0)));
    if (!level.ok()) return state.SkipWithError(level.error().c_str());
    engine::FrameStats& phases = level.StartPhaseStats();
    const auto before = bench::AllocationCount();
    for (auto _ : state) level.Frame();
    Report(state, level, before);
    for (engine::Phase p : {engine::Phase::FixedStep, engine::Phase::Update, engine::Phase::Animators,
                            engine::Phase::Navigation, engine::Phase::LateUpdate})
        state.counters[std::string(engine::PhaseName(p)) + " ms"] = phases.averagePhaseMs(p);
    state.counters["game us/frame"] =
        level.clock().passes ? level.clock().total * 1e6 / static_cast<double>(level.clock().passes) : 0;
}
BENCHMARK(BM_WholeFrame)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The schedule's passes inside whole frames: their time and their heap allocations.
class FightPassWatch : public PassClock {
  public:
    void OnPassBegin(client::WorldHost& host) override {
        allocsAtBegin_ = bench::AllocationCount();
        PassClock::OnPassBegin(host);
    }
    void OnPassEnd(client::WorldHost& host) override {
        PassClock::OnPassEnd(host);
        allocs += bench::AllocationCount() - allocsAtBegin_;
    }
    std::uint64_t allocs = 0;

  private:
    std::uint64_t allocsAtBegin_ = 0;
};

void ReportFight(benchmark::State& state, bench::ArmyFight& fight, std::uint64_t allocsBefore) {
    state.counters["clones"] = fight.Count<client::Bot_PlayerClone>();
    state.counters["enemies"] = fight.Count<client::Enemy>();
    state.counters["bullets"] = fight.Count<client::Bullet>();
    state.counters["allocs/pass"] = static_cast<double>(bench::AllocationCount() - allocsBefore) /
                                    static_cast<double>(state.iterations());
}

// 50 clones against 30 enemies of every kind, mid-fight.
void BM_FightGameSystems(benchmark::State& state) {
    bench::ArmyFight fight(bench::GameRegistry());
    if (!fight.ok()) return state.SkipWithError(fight.error().c_str());
    for (int i = 0; i < 30; ++i) fight.Pass();
    const auto before = bench::AllocationCount();
    for (auto _ : state) fight.Pass();
    ReportFight(state, fight, before);
}
BENCHMARK(BM_FightGameSystems)->Unit(benchmark::kMicrosecond);

void BM_FightWholeFrame(benchmark::State& state) {
    bench::ArmyFight fight(bench::GameRegistry());
    if (!fight.ok()) return state.SkipWithError(fight.error().c_str());
    FightPassWatch watch;
    client::WorldHost::SetWatcher(&watch);
    engine::FrameStats phases;
    phases.Attach(fight.host().loop(), 1e9, [](const std::string&) {});
    const auto before = bench::AllocationCount();
    for (auto _ : state) fight.Frame();
    ReportFight(state, fight, before);
    client::WorldHost::SetWatcher(nullptr);
    for (engine::Phase p : {engine::Phase::FixedStep, engine::Phase::Update, engine::Phase::Animators,
                            engine::Phase::Navigation, engine::Phase::LateUpdate})
        state.counters[std::string(engine::PhaseName(p)) + " ms"] = phases.averagePhaseMs(p);
    const double passes = static_cast<double>(watch.passes ? watch.passes : 1);
    state.counters["game us/frame"] = watch.total * 1e6 / passes;
    state.counters["game allocs/frame"] = static_cast<double>(watch.allocs) / passes;
}
BENCHMARK(BM_FightWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
