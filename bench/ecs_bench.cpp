// ECS speed and memory: walks, component churn, entity churn, deletes during a walk, and the
// allocations of a steady-state schedule pass on recycled storage.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "ecs/ecs.h"

namespace {

struct Position {
    float x, y;
};
struct Velocity {
    float x, y;
};
struct Health {
    int value;
};
struct Damage {
    int amount;
    bool ignore;
};
struct Marker {};
struct Command {
    ecs::Entity target;
    int value;
};
struct Event {
    std::vector<int> items;
    void AutoReset() {
        items.clear();
        if (items.capacity() == 0) items.reserve(4);
    }
};


// Allocations per iteration, counted from the first timed iteration on. Report it first thing
// after the loop: adding a counter allocates too.
class AllocCounter {
  public:
    AllocCounter() : start_(bench::AllocationCount()) {}
    void Report(benchmark::State& state) const {
        double n = static_cast<double>(bench::AllocationCount() - start_);
        state.counters["allocs/iter"] = benchmark::Counter(n / static_cast<double>(state.iterations()));
    }

  private:
    std::uint64_t start_;
};

benchmark::Counter PerItem(double items) {
    return benchmark::Counter(items,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Walks of a game's size (its filters hold about a thousand members, in cache) and of a million
// members (memory-bound).
void BM_WalkTwoComponents(benchmark::State& state) {
    const auto kWalkEntities = static_cast<int>(state.range(0));
    ecs::World w;
    for (int i = 0; i < kWalkEntities; ++i) {
        ecs::Entity e = w.NewEntity();
        e.Get<Position>() = {float(i), 0};
        e.Get<Velocity>() = {1, 2};
    }
    auto& f = w.GetFilter<ecs::Inc<Position, Velocity>>();
    AllocCounter allocs;
    for (auto _ : state) {
        for (int i : f) {
            Position& p = f.Get1(i);
            const Velocity& v = f.Get2(i);
            p.x += v.x;
            p.y += v.y;
        }
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    state.counters["time/entity"] = PerItem(kWalkEntities);
}
BENCHMARK(BM_WalkTwoComponents)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The floor for the walk above: the same update over two plain arrays, as tightly packed as
// storage can be. What a walk costs beyond it is the price of the filter.
void BM_WalkPlainArrays(benchmark::State& state) {
    const auto kWalkEntities = static_cast<int>(state.range(0));
    std::vector<Position> positions(static_cast<std::size_t>(kWalkEntities));
    std::vector<Velocity> velocities(static_cast<std::size_t>(kWalkEntities), Velocity{1, 2});
    for (int i = 0; i < kWalkEntities; ++i) positions[static_cast<std::size_t>(i)] = {float(i), 0};
    AllocCounter allocs;
    for (auto _ : state) {
        Position* p = positions.data();
        const Velocity* v = velocities.data();
        for (int i = 0; i < kWalkEntities; ++i) {
            p[i].x += v[i].x;
            p[i].y += v[i].y;
        }
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    state.counters["time/entity"] = PerItem(kWalkEntities);
}
BENCHMARK(BM_WalkPlainArrays)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Most of a frame's walks find their filter empty (the command filters, most frames): what a
// walk costs before its first member.
void BM_WalkEmptyFilter(benchmark::State& state) {
    ecs::World w;
    for (int i = 0; i < 1000; ++i) w.NewEntity().Get<Health>().value = i;
    auto& f = w.GetFilter<ecs::Inc<Health, Damage>>();
    AllocCounter allocs;
    for (auto _ : state) {
        for (int i : f) benchmark::DoNotOptimize(f.Get1(i));
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
}
BENCHMARK(BM_WalkEmptyFilter);

void BM_GetOrAddThenDelete(benchmark::State& state) {
    constexpr int kEntities = 10'000;
    ecs::World w;
    std::vector<ecs::Entity> es;
    for (int i = 0; i < kEntities; ++i) {
        es.push_back(w.NewEntity());
        es.back().Get<Health>().value = i;
    }
    // A few filters over the churned type, as the game has over DamageCmd.
    w.GetFilter<ecs::Inc<Damage>>();
    w.GetFilter<ecs::Inc<Health, Damage>>();
    w.GetFilter<ecs::Inc<Health>, ecs::Exc<Damage>>();
    auto churn = [&] {
        for (ecs::Entity e : es) {
            e.Get<Damage>().amount += 3;
            e.Del<Damage>();
        }
    };
    churn();  // filter arrays reach their size
    AllocCounter allocs;
    for (auto _ : state) churn();
    allocs.Report(state);
    state.counters["time/pair"] = PerItem(kEntities);
}
BENCHMARK(BM_GetOrAddThenDelete)->Unit(benchmark::kMicrosecond);

void BM_CreateWithThreeAndDestroy(benchmark::State& state) {
    constexpr int kBatch = 1000;
    ecs::World w;
    w.GetFilter<ecs::Inc<Position, Velocity>>();
    std::vector<ecs::Entity> batch(kBatch);
    for (int warm = 0; warm < 2; ++warm) {
        for (auto& e : batch) {
            e = w.NewEntity();
            e.Get<Position>();
            e.Get<Velocity>();
            e.Get<Health>();
        }
        for (auto& e : batch) e.Destroy();
    }
    AllocCounter allocs;
    for (auto _ : state) {
        for (auto& e : batch) {
            e = w.NewEntity();
            e.Get<Position>().x = 1;
            e.Get<Velocity>().y = 2;
            e.Get<Health>().value = 3;
        }
        for (auto& e : batch) e.Destroy();
    }
    allocs.Report(state);
    state.counters["time/entity"] = PerItem(kBatch);
}
BENCHMARK(BM_CreateWithThreeAndDestroy)->Unit(benchmark::kMicrosecond);

void BM_DeleteWhileWalking(benchmark::State& state) {
    constexpr int kEntities = 100'000;
    ecs::World w;
    std::vector<ecs::Entity> es;
    for (int i = 0; i < kEntities; ++i) {
        es.push_back(w.NewEntity());
        es.back().Get<Position>();
        es.back().Get<Marker>();
    }
    auto& f = w.GetFilter<ecs::Inc<Position, Marker>>();
    w.GetFilter<ecs::Inc<Marker>>();
    auto deleteAll = [&] {
        for (int i : f) f.GetEntity(i).Del<Marker>();  // membership changes wait for the walk's end
    };
    auto refill = [&] {
        for (ecs::Entity e : es) e.Get<Marker>();
    };
    deleteAll();  // the deferred-change list reaches its size
    refill();
    AllocCounter allocs;
    for (auto _ : state) {
        deleteAll();
        state.PauseTiming();
        refill();
        state.ResumeTiming();
    }
    allocs.Report(state);
    state.counters["time/member"] = PerItem(kEntities);
}
BENCHMARK(BM_DeleteWhileWalking)->Unit(benchmark::kMicrosecond);

// One pass of a small schedule in the game's manner: a producer puts commands and list-carrying
// events on entities of their own, a consumer deletes the commands during its walk, a removal
// point drops the events. After warm-up every id, slot, list and filter array is recycled.
class Produce : public ecs::System {
  public:
    ecs::WorldRef _world{this};
    ecs::Filter<ecs::Inc<Health>> _characters{this};
    void Run() override {
        for (int i : _characters) {
            ecs::Entity cmd = _world->NewEntity();
            cmd.Get<Command>() = {_characters.GetEntity(i), i};
            ecs::Entity ev = _world->NewEntity();
            auto& items = ev.Get<Event>().items;
            for (int k = 0; k < 6; ++k) items.push_back(k);
        }
    }
};
class Consume : public ecs::System {
  public:
    ecs::Filter<ecs::Inc<Command>> _filter{this};
    void Run() override {
        for (int i : _filter) {
            Command& c = _filter.Get1(i);
            c.target.Get<Damage>().amount += c.value;
            _filter.GetEntity(i).Del<Command>();
        }
    }
};
class ApplyDamage : public ecs::System {
  public:
    ecs::Filter<ecs::Inc<Health, Damage>> _filter{this};
    void Run() override {
        for (int i : _filter) {
            _filter.Get1(i).value -= _filter.Get2(i).amount;
            _filter.GetEntity(i).Del<Damage>();
        }
    }
};

void BM_SteadyStatePass(benchmark::State& state) {
    ecs::World w;
    for (int i = 0; i < 1000; ++i) w.NewEntity().Get<Health>().value = 1 << 30;
    ecs::Systems systems(w);
    systems.Add(std::make_unique<Produce>())
        .Add(std::make_unique<Consume>())
        .Add(std::make_unique<ApplyDamage>());
    systems.OneFrame<Event>();
    systems.Init();
    // Ids are handed out in a different order each pass, so it takes a few passes before every id
    // has held each kind of component once and kept its list's storage.
    for (int warm = 0; warm < 200; ++warm) systems.Run();
    AllocCounter allocs;
    for (auto _ : state) systems.Run();
    allocs.Report(state);
}
BENCHMARK(BM_SteadyStatePass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
