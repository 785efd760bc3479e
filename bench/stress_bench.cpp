// A 1,000-fighter battle: content/scenes/stress.json (scripts/stress-scene writes it), 500 clones
// gathered around the hero against 500 enemies of every kind, on a field with props; a normal
// level's fight on the same field, content/scenes/skirmish.json: 50 clones against 25 enemies; and
// the same mix at 10,000 and 20,000 fighters on bigger fields (bench/content/scenes/stress10k.json and
// stress20k.json), to show how the cost grows. The argument is the number of fighters. Measured mid-fight: one pass of the level schedule alone, and
// one whole headless 0.02 s frame of engine and game with its phases as counters, each with the heap
// allocations of a steady-state pass.
//
// The fight is held in its middle: once the two armies have met, every fighter's health is put out
// of reach, so the same battle goes on for as long as the benchmark measures (nobody falls, the
// shooters keep shooting, the melee keeps swinging, the crowd keeps pushing).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "game_bench.h"
#include "engine/anim/controller_library.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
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

constexpr float kDt = 0.02f;
constexpr float kCloneSpacing = 1.2f;
constexpr int kMeetFrames = 150;   // the armies close in and engage
// With health out of reach: lists, pools and the world's component mixes reach their size. What still
// allocates after it is a first meeting (a new mix of components, a new peak of hit effects at once);
// the share of passes that allocate at all shows how rare that is.
constexpr int kSettleFrames = 1500;
constexpr int kOutOfReach = 1 << 28;

using bench::PassClock;


// A battle field by its number of fighters: the scene, and the clones gathered behind the hero in
// ranks of `columns`.
struct Field {
    const char* scene;
    int clones;
    int columns;
};
Field FieldOf(std::int64_t fighters) {
    if (fighters >= 20000) return {"stress20k", 10000, 200};
    if (fighters >= 10000) return {"stress10k", 5000, 100};
    return fighters >= 1000 ? Field{"stress", 500, 25} : Field{"skirmish", 50, 25};
}

class Battle {
  public:
    explicit Battle(Field field) : field_(field) {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        engine::Random::Seed(7);
        engine::Time::Reset();
        client::Service<client::GameSaves>::Set(std::make_unique<client::GameSaves>());
        client::Service<client::GameSaves>::Get()->levelState.emplace();
        if (!engine_.Start(error_)) return;
        if (!engine_.scenes().LoadNow(field_.scene)) {
            Fail("did not load");
            return;
        }
        engine_.loop().RunFrame(kDt);  // scene start: the world, the hero and the enemies
        startup_ = engine::Scene::Current()->FindObjectOfType<client::EcsStartup>();
        if (!startup_ || !startup_->world()) {
            Fail("has no running EcsStartup");
            return;
        }
        GatherArmy();
        for (int i = 0; i < kMeetFrames; ++i) engine_.loop().RunFrame(kDt);
        HoldTheFight();
        for (int i = 0; i < kSettleFrames; ++i) engine_.loop().RunFrame(kDt);
        client::WorldHost::SetWatcher(&clock_);
        ok_ = true;
    }
    ~Battle() {
        client::WorldHost::SetWatcher(nullptr);
        client::Service<client::GameSaves>::Set(nullptr);
        engine::Log::SetMinLevel(engine::LogLevel::Info);
    }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int Living(bool clones) {
        ecs::World& w = *startup_->world();
        return clones ? w.GetFilter<ecs::Inc<client::Bot_PlayerClone>, ecs::Exc<client::DieFlag>>().GetEntitiesCount()
                      : w.GetFilter<ecs::Inc<client::Enemy>, ecs::Exc<client::DieFlag>>().GetEntitiesCount();
    }
    int Fighting() {
        return startup_->world()->GetFilter<ecs::Inc<client::BotMeleeAttack>>().GetEntitiesCount();
    }
    PassClock& clock() { return clock_; }
    engine::FrameStats& StartPhaseStats() {
        stats_.Attach(engine_.loop(), 1e9, [](const std::string&) {});
        return stats_;
    }

    void Frame() { engine_.loop().RunFrame(kDt); }
    // The level schedule alone, as the scene's EcsStartup runs it.
    void Pass() {
        engine::Time::BeginFrame(kDt);
        startup_->systems()->Run();
    }

  private:
    // The clones in ranks behind the hero, as if gathered; the cap of the scene lets them all in.
    void GatherArmy() {
        auto* sceneData = engine::Scene::Current()->FindObjectOfType<client::SceneData>();
        const glm::vec3 hero = sceneData->playerView->transform()->position();
        for (int i = 0; i < field_.clones; ++i) {
            const int columns = field_.columns;
            const float x = (static_cast<float>(i % columns) - static_cast<float>(columns - 1) / 2.0f) * kCloneSpacing;
            const float z = 13.0f - static_cast<float>(i / columns) * kCloneSpacing;
            startup_->world()->NewEntity().Get<client::BotClone_Spawn_Cmd>().position = hero + glm::vec3(x, 0, z);
        }
    }
    void Fail(const char* what) {
        error_ = "the scene ";
        error_ += field_.scene;
        error_ += ' ';
        error_ += what;
    }
    void HoldTheFight() {
        auto& fighters = startup_->world()->GetFilter<ecs::Inc<client::Character>>();
        for (int i : fighters) {
            client::Character& c = fighters.Get1(i);
            c.health = c.maxHealth = kOutOfReach;
        }
    }

    Field field_;
    bench::HeadlessEngine engine_{bench::GameContentWithBenchScenes()};
    client::EcsStartup* startup_ = nullptr;
    PassClock clock_;
    engine::FrameStats stats_;
    bool ok_ = false;
    std::string error_;
};

// The process's resident set in MiB: run one field a process, the bytes a fighter are the difference
// from the skirmish's (a level as good as empty beside 10,000) over the fighters added, which
// scripts/bytes-a-fighter works out.
double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
#ifdef ECHO_KERNEL_PAGE_BYTES
    // WebAssembly's runtime answers with its own 64 KiB pages; the kernel counts in its own.
    const long pageBytes = ECHO_KERNEL_PAGE_BYTES;
#else
    const long pageBytes = sysconf(_SC_PAGESIZE);
#endif
    return static_cast<double>(resident) * static_cast<double>(pageBytes) / (1024.0 * 1024.0);
}

// Heap allocations over the measured passes, and how many of the passes made any.
class AllocationWatch {
  public:
    void AfterPass() {
        const auto now = bench::AllocationCount();
        allocating_ += now != last_;
        last_ = now;
    }
    std::uint64_t total() const { return last_ - first_; }
    std::uint64_t allocatingPasses() const { return allocating_; }

  private:
    std::uint64_t first_ = bench::AllocationCount();
    std::uint64_t last_ = first_;
    std::uint64_t allocating_ = 0;
};

void Report(benchmark::State& state, Battle& battle, const AllocationWatch& allocs) {
    const auto passes = static_cast<double>(state.iterations());
    state.counters["clones"] = battle.Living(true);
    state.counters["enemies"] = battle.Living(false);
    state.counters["in melee"] = battle.Fighting();
    state.counters["allocs/pass"] = static_cast<double>(allocs.total()) / passes;
    state.counters["passes allocating %"] = 100.0 * static_cast<double>(allocs.allocatingPasses()) / passes;
}

void BM_StressGameSystems(benchmark::State& state) {
    Battle battle(FieldOf(state.range(0)));
    if (!battle.ok()) return state.SkipWithError(battle.error().c_str());
    for (int i = 0; i < 30; ++i) battle.Pass();
    AllocationWatch allocs;
    for (auto _ : state) {
        battle.Pass();
        allocs.AfterPass();
    }
    Report(state, battle, allocs);
}
BENCHMARK(BM_StressGameSystems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StressGameSystems)->Arg(75)->Unit(benchmark::kMicrosecond);

void BM_StressWholeFrame(benchmark::State& state) {
    Battle battle(FieldOf(state.range(0)));
    if (!battle.ok()) return state.SkipWithError(battle.error().c_str());
    engine::FrameStats& phases = battle.StartPhaseStats();
    AllocationWatch allocs;
    for (auto _ : state) {
        battle.Frame();
        allocs.AfterPass();
    }
    Report(state, battle, allocs);
    const double game =
        battle.clock().passes ? battle.clock().total * 1e3 / static_cast<double>(battle.clock().passes) : 0;
    const double physics = phases.averagePhaseMs(engine::Phase::FixedStep);
    const double navigation = phases.averagePhaseMs(engine::Phase::Navigation);
    const double animation = phases.averagePhaseMs(engine::Phase::Animators);
    double frame = 0;
    for (int p = 0; p < engine::FrameStats::kPhases; ++p)
        frame += phases.averagePhaseMs(static_cast<engine::Phase>(p));
    state.counters["physics ms"] = physics;
    state.counters["navigation ms"] = navigation;
    state.counters["animation ms"] = animation;
    state.counters["game ms"] = game;
    state.counters["rest ms"] = frame - physics - navigation - animation - game;
    state.counters["ns a fighter"] = frame * 1e6 / static_cast<double>(state.range(0));
    state.counters["resident MiB"] = ResidentMiB();
}
BENCHMARK(BM_StressWholeFrame)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StressWholeFrame)->Arg(75)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
