// The audio thread's work and the start's: one device block (512 samples, 11.6 ms of sound at
// 44.1 kHz) mixed with every voice busy and new sounds asked for each block, as in a crowded fight;
// and synthesizing all the game's sounds at start. Targets: a block in well under 1% of its 11.6 ms
// of playing time (100 us), no heap allocation while mixing, and the sounds made in under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "game/data/sounds.h"

namespace {

constexpr int kBlock = 512;

void BM_MixBlockEveryVoiceBusy(benchmark::State& state) {
    // The game's sounds without their copy limits, so that they can fill every voice.
    std::vector<engine::SoundRecipe> sounds(client::GameSounds().begin(), client::GameSounds().end());
    for (engine::SoundRecipe& r : sounds) r.playback.maxInstances = 0, r.playback.minGapSeconds = 0;
    std::unique_ptr<engine::Mixer> mixer =
        engine::MakeMixer(sounds, engine::AudioModule::kVoices, engine::AudioModule::kSampleRate);
    std::vector<float> block(kBlock);
    // The longest sound fills every voice; each block then asks for a few more, so voices are taken.
    for (int i = 0; i < engine::AudioModule::kVoices; ++i)
        mixer->Play(static_cast<engine::SoundId>(client::Sound::Fail));
    engine::SoundId next = 0;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            next = static_cast<engine::SoundId>((next + 1) % sounds.size());
            mixer->Play(next);
        }
        mixer->Mix(block);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["allocs/block"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["voices"] = mixer->activeVoices();
}
BENCHMARK(BM_MixBlockEveryVoiceBusy)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeTheGameSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const engine::SoundRecipe& r : client::GameSounds())
            benchmark::DoNotOptimize(engine::Synthesize(r, engine::AudioModule::kSampleRate).data());
}
BENCHMARK(BM_SynthesizeTheGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
