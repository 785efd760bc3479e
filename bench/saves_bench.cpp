// The save file: encoding and decoding the game's graph with a 1,000-entry levelSeq (target:
// at most 5 us each), and a whole GameSaves.Save with its flush to the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "alloc_counter.h"
#include "engine/platform/data_folder.h"
#include "game/data/game_saves.h"
#include "game/util/nrbf_reader.h"

namespace {

client::GameSaves ThousandLevels() {
    client::GameSaves saves;
    saves.levelState.emplace();
    saves.levelState->currentLevel = 1234;
    saves.levelState->levelSeq.emplace();
    for (int i = 0; i < 1000; ++i) saves.levelState->levelSeq->push_back((i * 7919) % 1000);
    return saves;
}

void CountAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_EncodeGameSaves(benchmark::State& state) {
    const client::GameSaves saves = ThousandLevels();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(saves.ToNrbf());
    CountAllocations(state, before);
    state.counters["bytes"] = static_cast<double>(saves.ToNrbf().size());
}
BENCHMARK(BM_EncodeGameSaves);

void BM_DecodeGameSaves(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ThousandLevels().ToNrbf();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        client::nrbf::ReadResult r = client::nrbf::Read(bytes);
        std::string error;
        auto saves = client::GameSaves::FromNrbf(r.graph, error);
        if (!saves) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(saves);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_DecodeGameSaves);

// A fresh folder under the temporary directory as the data folder, removed at the end.
class TempDataFolder {
  public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "echo-army-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        engine::DataFolder::Set(path_.empty() ? "." : path_);
    }
    ~TempDataFolder() {
        engine::DataFolder::Reset();
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

// Write, flush to the disk and rename: what the level flow pays each time a level loads.
void BM_SaveWithFlush(benchmark::State& state) {
    TempDataFolder data;
    const client::GameSaves saves = ThousandLevels();
    for (auto _ : state) saves.Save();
}
BENCHMARK(BM_SaveWithFlush)->Unit(benchmark::kMicrosecond);

void BM_LoadFromDisk(benchmark::State& state) {
    TempDataFolder data;
    ThousandLevels().Save();
    for (auto _ : state) benchmark::DoNotOptimize(client::GameSaves::Load());
}
BENCHMARK(BM_LoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
