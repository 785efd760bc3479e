// Damage and bullets in a fight of 50 clones against 30 enemies: one pass of the combat systems
// (damage, invulnerability, death, hiding, bullet flight and hit tests ten times a second), with the
// heap allocations of a steady-state pass. Every fighter is hit every frame and lives on (its health
// is out of reach); the bullets fly just over the fighters' heads, wrapped back over the field when
// they leave it, so each hit test is a line cast over the crowd that meets nothing.
// 500 passes keep every bullet inside its ten seconds.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "ecs/ecs.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/combat/bullet_collision_system.h"
#include "game/combat/bullet_move_system.h"
#include "game/combat/character_damage_system.h"
#include "game/combat/character_destroy_system.h"
#include "game/combat/character_die_system.h"
#include "game/combat/character_ignore_damage_system.h"
#include "game/data/components.h"
#include "game/views/character_view.h"
#include "game/views/health_bar_view.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kFieldEnd = 14;     // metres along +Z where the fighters' grid ends
constexpr float kFieldLength = 16;  // a bullet past the end comes back this far

// The host's running scene, an empty one.
engine::Scene& OpenScene(engine::EngineHost& host) {
    host.scenes().LoadNow("fight");
    return *host.scenes().scene();
}

class Fight {
  public:
    Fight(int clones, int enemies, int bullets) : systems_(world_) {
        engine::Time::Reset();
        for (int i = 0; i < clones + enemies; ++i) Fighter(i, i < clones ? 8 : 9);
        for (int i = 0; i < bullets; ++i) Bullet(i);
        systems_.Add(std::make_unique<client::CharacterDamageSystem>());
        systems_.Add(std::make_unique<client::CharacterIgnoreDamageSystem>());
        systems_.Add(std::make_unique<client::CharacterDieSystem>());
        systems_.Add(std::make_unique<client::CharacterDestroySystem>());
        systems_.Add(std::make_unique<client::BulletMoveSystem>());
        systems_.Add(std::make_unique<client::BulletCollisionSystem>());
        systems_.Init();
        for (int i = 0; i < 30; ++i) Pass();  // pools and lists reach their size
    }
    ~Fight() { systems_.Destroy(); }

    // Every fighter takes a hit, then the combat systems run.
    void Pass() {
        engine::Time::BeginFrame(kDt);
        for (int i : hit_) hit_.GetEntity(i).Get<client::DamageCmd>().amount += 1;
        systems_.Run();
        for (int i : flying_) {
            client::Bullet& b = flying_.Get1(i);
            if (b.view->position().z < kFieldEnd) continue;
            b.view->Translate({0, 0, -kFieldLength});
            b.lastPointCollision.z -= kFieldLength;
        }
    }
    int bullets() { return world_.GetFilter<ecs::Inc<client::Bullet>>().GetEntitiesCount(); }

  private:
    void Fighter(int i, int layer) {
        engine::GameObject* o = scene_.CreateObject("Fighter" + std::to_string(i), layer);
        o->transform()->SetPosition(
            {static_cast<float>(i % 10) * 1.5f, 0, static_cast<float>(i / 10) * 1.5f});
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        auto* view = o->AddComponent<client::CharacterView>();
        engine::GameObject* bar = scene_.CreateObject("Bar", 0, o->transform());
        auto* barView = bar->AddComponent<client::HealthBarView>();
        barView->barImage = bar->AddComponent<engine::Image>();
        view->healthBarView = barView;
        ecs::Entity e = world_.NewEntity();
        view->ecsEntity = e;
        auto& ch = e.Get<client::Character>();
        ch.view = view;
        ch.transform = o->transform();
        ch.health = ch.maxHealth = std::numeric_limits<int>::max();
        if (layer == 8)
            e.Get<client::Bot_PlayerClone>();
        else
            e.Get<client::Enemy>();
    }
    void Bullet(int i) {
        engine::GameObject* o = scene_.CreateObject("Bullet");
        o->transform()->SetPositionAndRotation(
            {static_cast<float>(i % 10) * 1.5f, 2.2f, -2.0f - static_cast<float>(i / 10)},
            glm::quat(1, 0, 0, 0));
        auto& b = world_.NewEntity().Get<client::Bullet>();
        b.view = o->transform();
        b.speed = 13;
        b.damage = 1;
        b.layerMask = engine::LayerMask{(1u << 8) | (1u << 9)};
        b.lastPointCollision = o->transform()->position();
    }

    // The engine first, its physics answering the bullets' line casts; the world goes before the scene.
    engine::EngineHost host_{[](const std::string&, engine::Scene&, engine::LoadErrors&) { return true; },
                             nullptr};
    engine::Scene& scene_ = OpenScene(host_);
    ecs::World world_;
    ecs::Systems systems_;
    ecs::Filter<ecs::Inc<client::Character>> hit_{world_};
    ecs::Filter<ecs::Inc<client::Bullet>> flying_{world_};
};

void BM_CombatPass(benchmark::State& state) {
    Fight fight(50, 30, static_cast<int>(state.range(0)));
    const auto before = bench::AllocationCount();
    for (auto _ : state) fight.Pass();
    state.counters["allocs/pass"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["bullets"] = fight.bullets();
}
BENCHMARK(BM_CombatPass)->Arg(0)->Arg(100)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
