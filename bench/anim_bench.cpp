// 1,000 animators advancing one frame: a small state machine, a looping clip with three tracks and
// two events, parameters flipped now and then as the game does. Target: at most 0.3 ms per frame and
// no heap allocation once running. The same at 10,000, to show the cost an animator stays flat when
// the animators no longer fit in the cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "alloc_counter.h"
#include "engine/anim/animator_runtime.h"
#include "engine/anim/controller_loader.h"
#include "engine/anim/state_behaviour_registry.h"

namespace {

// Builds one controller from the JSON below and shares it among a thousand animators, which report
// their events to a single sink. One lambda flips parameters, advances each animator and reads a
// pose; the warm-up and the timed loop both call it, so the frame number and the event total run
// on from one to the other. The "die" trigger is never set here, so the "dead" state stays out of
// the measured work.
const char* kController = R"({
  "parameters": [{"name": "run", "type": "bool"}, {"name": "attack", "type": "bool"}, {"name": "die", "type": "trigger"}],
  "clips": {
    "swing": {"length": 0.8, "loop": true, "rootVelocity": [0, 0, 1],
      "tracks": {"arm_r": {"rotation": [[0, 0, 0, 0], [0.35, -130, 0, -10], [0.55, 40, 0, 0], [1, 0, 0, 0]]},
                 "body":  {"rotation": [[0, 0, 0, 0], [0.5, 10, 25, 0], [1, 0, 0, 0]], "position": [[0, 0, 0, 0], [0.5, 0, 0.05, 0], [1, 0, 0, 0]]},
                 "leg_l": {"rotation": [[0, -15, 0, 0], [0.5, 15, 0, 0], [1, -15, 0, 0]]}},
      "events": [{"time": 0.25, "function": "Step"}, {"time": 0.55, "function": "OnAnimatorMeleeAttack"}]}
  },
  "layers": [{"defaultState": "idle", "states": [
      {"name": "idle", "clip": "swing", "speed": 0.5}, {"name": "run", "clip": "swing"}, {"name": "attack", "clip": "swing", "speed": 1.5},
      {"name": "dead"}],
    "transitions": [
      {"from": "any", "to": "dead", "when": [{"param": "die"}]},
      {"from": "idle", "to": "run", "when": [{"param": "run", "is": true}], "duration": 0.1},
      {"from": "run", "to": "idle", "when": [{"param": "run", "is": false}], "duration": 0.1},
      {"from": "idle", "to": "attack", "when": [{"param": "attack", "is": true}], "duration": 0.1},
      {"from": "attack", "to": "idle", "when": [{"param": "attack", "is": false}], "exitTime": 0.9, "duration": 0.1}
    ]}]
})";

struct Sink final : engine::AnimationEventListener {
    long events = 0;
    void OnAnimationEvent(engine::AnimName) override { ++events; }
};

void AnimatorsOneFrame(benchmark::State& state, const int count) {
    engine::StateBehaviourRegistry none;
    auto controller =
        engine::ParseAnimatorController(nlohmann::json::parse(kController), "bench.json", nullptr, none)
            .controller;
    const engine::AnimName run = engine::AnimName::Intern("run"), attack = engine::AnimName::Intern("attack");
    std::vector<std::unique_ptr<engine::AnimatorRuntime>> animators;
    Sink sink;
    for (int i = 0; i < count; ++i) {
        animators.push_back(std::make_unique<engine::AnimatorRuntime>(controller, none));
        animators.back()->SetEventListener(&sink);
    }
    const float dt = 1.0f / 60;
    int frame = 0;
    auto oneFrame = [&] {
        for (int i = 0; i < count; ++i) {
            auto& a = *animators[i];
            // Every character changes its mind about once a second, at its own moment.
            if ((frame + i) % 60 == 0) a.SetBool(run, !a.GetBool(run));
            if ((frame + i * 7) % 90 == 0) a.SetBool(attack, !a.GetBool(attack));
            a.Advance(dt, {0, 0, 0}, {1, 0, 0, 0});
            benchmark::DoNotOptimize(a.partPose(0));  // the pose is made when read, as a drawn frame does
        }
        ++frame;
    };
    for (int i = 0; i < 120; ++i) oneFrame();  // warm up: every path taken once
    std::uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) {
        oneFrame();
        benchmark::DoNotOptimize(sink.events);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocsBefore) /
                                         static_cast<double>(state.iterations());
    state.counters["events_per_frame"] = static_cast<double>(sink.events) / static_cast<double>(frame);
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ThousandAnimatorsOneFrame(benchmark::State& state) {
    AnimatorsOneFrame(state, 1000);
}
void BM_TenThousandAnimatorsOneFrame(benchmark::State& state) {
    AnimatorsOneFrame(state, 10000);
}
BENCHMARK(BM_ThousandAnimatorsOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenThousandAnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
