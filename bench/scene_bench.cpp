// The engine core's speed: instantiating a template, loading a scene file, and the per-frame work
// of the loop and scene for 1,000 active objects with no game logic (with its heap allocations).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/scene/content.h"

namespace {
namespace fs = std::filesystem;

// The generated scene sets radius to 3.5 on each squad's Body/Eye object, so loading it also pays
// for applying overrides.
class BenchEye : public engine::Behaviour {
  public:
    float radius = 2;
};

class BenchMover : public engine::Behaviour {
  public:
    float speed = 1;
    engine::Transform* target = nullptr;
};

// Its registered fields are of three kinds: a number, a component pointer and a list of transform
// pointers.
class BenchView : public engine::Behaviour {
  public:
    int health = 5;
    BenchEye* eye = nullptr;
    std::vector<engine::Transform*> points;
};

// Empty per-frame callbacks: the cost of being a live behaviour, without game logic.
class Idle : public engine::Behaviour {
  protected:
    void Update() override {}
    void LateUpdate() override {}
};

// Fills the global registry on the first call, through a function-local static, and returns the
// same registry afterwards, so the benchmarks can call it freely without registering a type twice.
// The names given to Add and Field are what the JSON refers to: "BenchView" and "health" must
// match the overrides written in BenchContent.
engine::BehaviourRegistry& Registry() {
    static engine::BehaviourRegistry& r = []() -> engine::BehaviourRegistry& {
        auto& reg = engine::BehaviourRegistry::Global();
        engine::EngineHost::Register(reg);
        reg.Add<BenchEye>("BenchEye").Field("radius", &BenchEye::radius);
        reg.Add<BenchMover>("BenchMover")
            .Field("speed", &BenchMover::speed)
            .Field("target", &BenchMover::target);
        reg.Add<BenchView>("BenchView")
            .Field("health", &BenchView::health)
            .Field("eye", &BenchView::eye)
            .Field("points", &BenchView::points);
        return reg;
    }();
    return r;
}

// A copy of bench/content with a generated 500-object scene: 50 squads of 10 objects with overrides.
fs::path BenchContent() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "echo_scene_bench";
        // What an earlier run left behind has to go first: with no overwrite option, fs::copy
        // throws on a file that already exists.
        fs::remove_all(d);
        fs::create_directories(d / "scenes");
        fs::copy(fs::path(ECHO_SOURCE_DIR) / "bench/content", d, fs::copy_options::recursive);
        // The stream is local to the lambda, so the file is flushed and closed before a caller
        // gets the path.
        std::ofstream out(d / "scenes/stress500.json");
        out << "{\"objects\": [";
        // Ten squads to a row, five rows: squad 37 stands at (7, 0, 3) with health 37. The comma
        // goes before each entry but the first, which keeps the array valid JSON.
        for (int i = 0; i < 50; ++i) {
            out << (i ? "," : "") << "{\"template\": \"squad\", \"name\": \"S" << i << "\", \"position\": ["
                << i % 10 << ", 0, " << i / 10
                << "], \"overrides\": {\"\": {\"BenchView\": {\"health\": " << i
                << "}}, \"Body/Eye\": {\"BenchEye\": {\"radius\": 3.5}}}}";
        }
        out << "]}";
        return d;
    }();
    return dir;
}

void BM_InstantiateTemplate10Objects8Behaviours(benchmark::State& state) {
    engine::Content content(BenchContent(), &Registry());
    engine::LoadErrors errors;
    const engine::Template* squad = content.GetTemplate("squad", errors);
    if (!squad) {
        state.SkipWithError(errors.empty() ? "no template" : errors[0].ToString().c_str());
        return;
    }
    engine::Scene scene("bench", &Registry());
    std::vector<engine::GameObject*> made;
    // Room for a full batch, so that push_back does not reallocate inside the timed part.
    made.reserve(256);
    for (auto _ : state) {
        made.push_back(scene.Instantiate(*squad, {1, 0, 2}, {1, 0, 0, 0}));
        // Every 256 instances the scene is emptied with the clock stopped, so its size stays
        // bounded however many iterations run. After 600 iterations it has been emptied twice and
        // holds 88 squads.
        if (made.size() == 256) {
            state.PauseTiming();
            scene.RunStarts();  // as the next frame would
            for (auto* o : made) scene.Destroy(o);
            scene.EndOfFrame();
            // The pointers are dropped along with the objects they name; keeping them would
            // destroy the same objects again in the next batch.
            made.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(squad->objects().size());
    state.counters["behaviours"] = static_cast<double>(squad->components().size());
}
BENCHMARK(BM_InstantiateTemplate10Objects8Behaviours)->Unit(benchmark::kMicrosecond);

void BM_LoadScene500Objects(benchmark::State& state) {
    std::size_t objects = 0;
    for (auto _ : state) {
        // A fresh content each time: the file is read, parsed and compiled, its template too.
        engine::Content content(BenchContent(), &Registry());
        engine::LoadErrors errors;
        // Declared after the content, so it is destroyed before it. Both destructors run within
        // the iteration, so the measured time includes the teardown.
        engine::Scene scene("stress500", &Registry());
        scene.BeginBatch();
        if (!content.BuildScene("stress500", scene, errors)) {
            state.SkipWithError(errors.empty() ? "load failed" : errors[0].ToString().c_str());
            return;
        }
        scene.EndBatch();
        objects = scene.objectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);

// One frame of the engine host's loop, every module on it (headless: nothing drawn).
void FrameWork(benchmark::State& state, bool withBehaviours) {
    Registry();
    engine::Time::Reset();
    // The builder ignores the scene's name and makes the objects in code, so the load below needs
    // no scene file.
    engine::EngineHost host(
        [&](const std::string&, engine::Scene& s, engine::LoadErrors&) {
            for (int i = 0; i < 1000; ++i) {
                engine::GameObject* o = s.CreateObject(std::string("o").append(std::to_string(i)));
                // Spreads the objects over a grid 32 wide: object 100 lands at x 4, z 3, by
                // remainder and integer division.
                o->transform()->SetPosition({static_cast<float>(i % 32), 0, static_cast<float>(i / 32)});
                if (withBehaviours) o->AddComponent<Idle>();
            }
            return true;
        },
        &Registry());
    host.scenes().LoadNow("bench");
    for (int i = 0; i < 10; ++i) host.RunFrame(1.0f / 60);  // past Start and first-frame growth
    // Taken after the warm-up frames, so the building of the scene and its first growth stay out
    // of the count.
    std::uint64_t allocsBefore = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        host.RunFrame(1.0f / 60);
        ++frames;
    }
    std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // Time is global state, so it is put back for the benchmark that runs next in this process.
    engine::Time::Reset();
}

void BM_Frame1000ObjectsNoBehaviours(benchmark::State& state) {
    FrameWork(state, false);
}
BENCHMARK(BM_Frame1000ObjectsNoBehaviours)->Unit(benchmark::kMicrosecond);

// Set against the run without behaviours, the difference is the cost of 1,000 empty Update and
// LateUpdate calls.
void BM_Frame1000ObjectsEachWithAnIdleBehaviour(benchmark::State& state) {
    FrameWork(state, true);
}
BENCHMARK(BM_Frame1000ObjectsEachWithAnIdleBehaviour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
