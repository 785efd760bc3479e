// Physics server costs on a crowded level: 500 walking characters, each with a capsule and a
// 5 m eye trigger, 50 rigid bodies resting on the ground.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace engine;

constexpr int kCharacters = 500;
constexpr float kHalfArea = 28.0f;  // about 6,400 eye contacts at this density
constexpr float kDt = 0.02f;

struct Crowd {
    PhysicsWorld world;
    struct Walker {
        ColliderId body, eye;
        glm::vec3 pos, vel;
    };
    std::vector<Walker> walkers;
    std::mt19937 rng{7};

    Crowd() {
        std::uniform_real_distribution<float> u(-kHalfArea, kHalfArea), a(0.0f, 6.2831853f);
        ColliderDesc ground;
        ground.shape = {ShapeKind::Box, {0, -0.5f, 0}, 0.5f, 2.0f, 1, {200, 1, 200}};
        world.AddCollider(ground);
        for (int i = 0; i < kCharacters; ++i) {
            Walker w;
            w.pos = {u(rng), 0, u(rng)};
            float angle = a(rng);
            w.vel = glm::vec3(std::cos(angle), 0, std::sin(angle)) * 3.0f;
            ColliderDesc capsule;
            capsule.shape = {ShapeKind::Capsule, {0, 1, 0}, 0.4f, 2.0f};
            capsule.position = w.pos;
            capsule.layer = 8 + i % 2;
            w.body = world.AddCollider(capsule);
            ColliderDesc eye;
            eye.shape = {ShapeKind::Sphere, {0, 1, 0}, 5.0f};
            eye.isTrigger = true;
            eye.position = w.pos;
            eye.layer = 10;
            w.eye = world.AddCollider(eye);
            walkers.push_back(w);
        }
        BodyDesc b;
        b.mass = 5;
        for (int i = 0; i < 50; ++i) {
            ColliderDesc s;
            s.shape = {ShapeKind::Sphere, {0, 0.5f, 0}, 0.5f};
            s.position = {u(rng), 0.0f, u(rng)};
            s.layer = 12;
            world.AddCollider(s, &b);
        }
        for (int i = 0; i < 100; ++i) Step();  // settle the bodies, fill the pairs
    }

    void Step() {
        for (Walker& w : walkers) {
            w.pos += w.vel * kDt;
            for (int k : {0, 2}) {
                if (std::abs(w.pos[k]) > kHalfArea) w.vel[k] = -w.vel[k];
            }
            world.SetPose(w.body, w.pos, {1, 0, 0, 0});
            world.SetPose(w.eye, w.pos, {1, 0, 0, 0});
        }
        world.Step(kDt);
        world.ClearEvents();
    }
};

void BM_CrowdFixedStepWithTriggers(benchmark::State& state) {
    Crowd crowd;
    std::uint64_t allocs = bench::AllocationCount();
    for (auto _ : state) crowd.Step();
    state.counters["allocs/step"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations()));
    state.counters["colliders"] = static_cast<double>(crowd.world.ColliderCount());
}
BENCHMARK(BM_CrowdFixedStepWithTriggers)->Unit(benchmark::kMillisecond);

void BM_ThousandOverlapsAndThousandLineCasts(benchmark::State& state) {
    Crowd crowd;
    std::array<ColliderId, 32> buf;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-kHalfArea, kHalfArea), a(0.0f, 6.2831853f);
    std::vector<glm::vec3> points(1000), dirs(1000);
    for (int i = 0; i < 1000; ++i) {
        points[i] = {u(rng), 1.0f, u(rng)};
        float angle = a(rng);
        dirs[i] = glm::vec3(std::cos(angle), 0, std::sin(angle)) * 1.3f;  // a bullet's check segment
    }
    const LayerMask bodies{(1u << 8) | (1u << 9) | (1u << 12)};
    int found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            found += crowd.world.OverlapSphere(points[i], 1.2f, bodies, QueryTriggers::Collide, buf);
        for (int i = 0; i < 1000; ++i)
            found +=
                crowd.world.LineCast(points[i], points[i] + dirs[i], bodies, QueryTriggers::Collide) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.counters["hits/iter"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThousandOverlapsAndThousandLineCasts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
