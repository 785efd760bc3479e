// Building and submitting a frame of 1,000 characters of 6 parts each (the CPU half of drawing:
// collecting the mesh renderers, batching by mesh and material, the matrices, the shadow fit and the
// overlay), without a GL context. Targets: at most 1 ms per frame and at most 30 draw calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "engine/render/frame_builder.h"
#include "engine/render/humanoid.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// A scene of figures with one fixed camera. The draw list and the frame builder live as long as
// the crowd, so successive BuildFrame calls work on the same two objects.
struct Crowd {
    Scene scene{"bench"};
    std::vector<Transform*> roots;
    std::vector<Transform*> arms;
    DrawList list;
    FrameBuilder frame;
    CameraView camera;

    // Characters stand in rows of 40, 1.5 m apart: number 85 is in column 5 of row 2, at x 7.5, z
    // 3. A crowd of 1,000 fills 25 rows.
    explicit Crowd(int characters) {
        const Material* looks[] = {Materials::Define("bench_team", {0.25f, 0.55f, 1.0f, 1}),
                                   Materials::Define("bench_melee", {0.9f, 0.3f, 0.25f, 1}),
                                   Materials::Define("bench_ranged", {0.6f, 0.3f, 0.8f, 1}),
                                   Materials::Define("bench_fly", {0.95f, 0.7f, 0.2f, 1})};
        const Material* skin = Materials::Define("bench_skin", {1.0f, 0.82f, 0.66f, 1});
        auto* ground = scene.CreateObject("ground")->AddComponent<MeshRenderer>();
        ground->mesh = MeshKind::Plane;
        ground->size = {200, 1, 200};
        ground->castShadows = false;
        for (int c = 0; c < characters; ++c) {
            GameObject* root = scene.CreateObject("character");
            root->transform()->SetPosition(
                {static_cast<float>(c % 40) * 1.5f, 0, static_cast<float>(c / 40) * 1.5f});
            roots.push_back(root->transform());
            MeshRenderer* body = nullptr;
            // Each part is a child object of the root, so moving the root alone carries the whole
            // figure.
            for (const FigurePart& p : HumanoidParts()) {
                GameObject* part = scene.CreateObject(std::string(p.name), 0, root->transform());
                part->transform()->SetLocalPosition(p.pivot);
                auto* r = part->AddComponent<MeshRenderer>();
                r->mesh = p.mesh;
                r->offset = p.offset;
                r->size = p.size;
                // The first part holds the character's material list and the later ones point to
                // it through sharedWith. Slot 0 is the look, which cycles by c % 4 (character 6
                // gets bench_ranged), and slot 1 is the skin.
                if (!body) {
                    body = r;
                    r->materials = {looks[c % 4], skin};
                } else {
                    r->sharedWith = body;
                }
                r->materialSlot = p.materialSlot;
                // BM_BuildFrameMoving swings only the parts gathered here; were no part named
                // arm_r, the list would stay empty and just the roots would move.
                if (p.name == "arm_r") arms.push_back(part->transform());
            }
        }
        camera.position = {30, 14, -10};
        // quatLookAtRH turns local -Z towards the direction it is given, so the negated direction
        // makes the camera's +Z face the point (30, 0, 15). The position must be set first, as the
        // direction is computed from it.
        camera.rotation =
            glm::quatLookAtRH(-glm::normalize(glm::vec3(30, 0, 15) - camera.position), {0, 1, 0});
    }

    void BuildFrame() {
        list.Clear();
        MeshRenderer::CollectAll(list.items);
        frame.Build(list, camera, Environment{}, {1280, 720});
        benchmark::DoNotOptimize(frame.batcher().instances().data());
    }
};

// Everything in place: the matrices come from the transforms' caches.
void BM_BuildFrameStill(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    // One frame is built before the allocation count is read, which keeps first-frame setup out of
    // allocs/frame.
    crowd.BuildFrame();
    const auto before = bench::AllocationCount();
    for (auto _ : state) crowd.BuildFrame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["draw calls"] = crowd.frame.DrawCalls(crowd.list);
    state.counters["instances"] = static_cast<double>(crowd.frame.batcher().instances().size());
}
BENCHMARK(BM_BuildFrameStill)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every character walks and swings an arm each frame, so every part's world matrix is recomputed.
void BM_BuildFrameMoving(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    crowd.BuildFrame();
    float t = 0;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        // Time advances by a fixed step per iteration, not by the clock, so the poses do not
        // depend on the machine's speed.
        t += 1.0f / 60.0f;
        // The steps add up: after 1,000 iterations the crowd has moved 10 m while the camera stays
        // put. This loop and the arm swing, up to 1 radian either way, are part of the measured
        // time.
        for (Transform* r : crowd.roots) r->Translate({0, 0, 0.01f});
        const glm::quat swing = glm::angleAxis(std::sin(t * 6.0f), glm::vec3(1, 0, 0));
        for (Transform* a : crowd.arms) a->SetLocalRotation(swing);
        crowd.BuildFrame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["draw calls"] = crowd.frame.DrawCalls(crowd.list);
}
BENCHMARK(BM_BuildFrameMoving)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
