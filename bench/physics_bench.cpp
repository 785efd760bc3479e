// Physics server costs.
//
// Battle: 500 clones against 500 enemies in two bunched groups that march at each other and meet
// at a front, where they mill about. Every fighter is a capsule with a 5 m eye (a trigger sphere
// on a child object a metre up); the layers are the game's, so each side's eyes see only the
// other side's bodies. One fixed step with its trigger notifications, ours and plain Bullet doing
// the same scene the textbook way (ghost objects in a btDbvtBroadphase, the layer matrix as
// collision filter groups and masks, enter and leave from the ghosts' contact manifolds).
//
// Crowd: 500 walkers on two layers with eyes seeing everything, 50 rigid bodies on the ground.
// Teardown: every collider of the battle removed. Queries: overlaps and line casts in the crowd.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/project_settings.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;

// Bullet allocates through its own hook, not operator new; counting it keeps "allocs/step" whole.
std::atomic<std::uint64_t> g_bulletAllocations{0};
void* CountedBulletAlloc(std::size_t n) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void BulletFree(void* p) {
    std::free(p);
}
std::uint64_t Allocations() {
    return bench::AllocationCount() + g_bulletAllocations.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// The battle's script: where every fighter stands at each step, the same for both servers.

constexpr int kPerSide = 500;
constexpr int kColumns = 25;  // along z, 1.2 m apart: a 30 m front, 20 ranks deep
constexpr float kSpacing = 1.2f;
constexpr float kStartGap = 5.5f;  // each front's distance from the meeting line at the start
constexpr float kMeetGap = 0.5f;   // and where it stops
constexpr float kMarchSpeed = 3.0f;
constexpr float kEyeRadius = 5.0f;
constexpr float kEyeHeight = 1.0f;  // the eye's child object sits a metre above the character
constexpr int kSettleSteps = 150;   // the march takes about 85 steps

struct Layers {
    int hero, enemy, heroEye, enemyEye;
};

// The game's project settings: layer names and the collision matrix.
struct GameLayers {
    PhysicsSettings settings;
    Layers layers{};
    bool ok = false;

    GameLayers() {
        ProjectSettings project;
        LoadErrors errors;
        if (!project.Load(std::filesystem::path(ECHO_SOURCE_DIR) / "content" / "project.json", errors))
            return;
        if (PhysicsModule::ReadSettings(project, settings)) return;
        layers = {project.LayerFromName("Hero"), project.LayerFromName("Enemy"),
                  project.LayerFromName("HeroEye"), project.LayerFromName("EnemyEye")};
        ok = layers.hero >= 0 && layers.enemy >= 0 && layers.heroEye >= 0 && layers.enemyEye >= 0;
    }
};

struct Fighter {
    bool enemy;
    glm::vec3 home;  // at the start
    float phase;     // of its milling circle
};

struct BattleScript {
    std::vector<Fighter> fighters;
    int step = 0;

    BattleScript() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        for (int side = 0; side < 2; ++side) {
            const float dir = side == 0 ? -1.0f : 1.0f;  // clones stand at -x, enemies at +x
            for (int i = 0; i < kPerSide; ++i) {
                const float rank = static_cast<float>(i / kColumns), file = static_cast<float>(i % kColumns);
                glm::vec3 home{dir * (kStartGap + rank * kSpacing), 0.0f,
                               (file - static_cast<float>(kColumns - 1) / 2.0f) * kSpacing};
                fighters.push_back({side == 1, home, angle(rng)});
            }
        }
    }

    glm::vec3 Position(const Fighter& f) const {
        const float t = static_cast<float>(step) * kDt;
        const float march = std::min(kMarchSpeed * t, kStartGap - kMeetGap);
        const float a = f.phase + 3.0f * t;  // 0.4 m circles at 1.2 m/s
        return f.home + glm::vec3((f.enemy ? -march : march) + 0.4f * std::cos(a), 0.0f, 0.4f * std::sin(a));
    }
};

ShapeDesc BodyShape() {
    return {ShapeKind::Capsule, {0, 0.9f, 0}, 0.3f, 1.8f};
}
ShapeDesc EyeShape() {
    return {ShapeKind::Sphere, {0, 0, 0}, kEyeRadius};
}

// Ours: the physics server as the game's physics module drives it.
struct OurBattle {
    GameLayers game;
    PhysicsWorld world{game.settings};
    BattleScript script;
    struct Ids {
        ColliderId body, eye;
    };
    std::vector<Ids> ids;
    std::size_t enters = 0, leaves = 0;

    OurBattle() {
        for (const Fighter& f : script.fighters) {
            ColliderDesc body;
            body.shape = BodyShape();
            body.layer = f.enemy ? game.layers.enemy : game.layers.hero;
            body.position = f.home;
            ColliderDesc eye;
            eye.shape = EyeShape();
            eye.isTrigger = true;
            eye.layer = f.enemy ? game.layers.enemyEye : game.layers.heroEye;
            eye.position = f.home + glm::vec3(0, kEyeHeight, 0);
            ids.push_back({world.AddCollider(body), world.AddCollider(eye)});
        }
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }

    void Step() {
        ++script.step;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            glm::vec3 p = script.Position(script.fighters[i]);
            world.SetPose(ids[i].body, p, {1, 0, 0, 0});
            world.SetPose(ids[i].eye, p + glm::vec3(0, kEyeHeight, 0), {1, 0, 0, 0});
        }
        world.Step(kDt);
        for (const TriggerEvent& e : world.Events())
            (e.kind == TriggerEvent::Kind::Enter ? enters : leaves)++;
        world.ClearEvents();
    }
};

// Plain Bullet: kinematic capsules and ghost eyes in a dynamics world, the matrix as filter masks.
// A capsule asks only for the eyes: the characters are kinematic, so contacts between them would
// be work nobody reads.
struct BulletBattle {
    GameLayers game;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCapsuleShape capsule{0.3f, 1.2f};
    btSphereShape sphere{kEyeRadius};
    BattleScript script;
    std::vector<std::unique_ptr<btCollisionObject>> bodies;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> eyes;
    std::vector<std::vector<const btCollisionObject*>> seen, now;  // per eye, sorted
    btManifoldArray manifolds;
    std::size_t enters = 0, leaves = 0;

    BulletBattle() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        const CollisionMatrix& m = game.settings.matrix;
        const int eyeLayers = (1 << game.layers.heroEye) | (1 << game.layers.enemyEye);
        for (const Fighter& f : script.fighters) {
            const int bodyLayer = f.enemy ? game.layers.enemy : game.layers.hero;
            const int eyeLayer = f.enemy ? game.layers.enemyEye : game.layers.heroEye;
            auto body = std::make_unique<btCollisionObject>();
            body->setCollisionShape(&capsule);
            body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setWorldTransform(BodyPose(f.home));
            world.addCollisionObject(body.get(), 1 << bodyLayer,
                                     static_cast<int>(m.Row(bodyLayer).value) & eyeLayers);
            auto eye = std::make_unique<btPairCachingGhostObject>();
            eye->setCollisionShape(&sphere);
            eye->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            eye->setWorldTransform(EyePose(f.home));
            world.addCollisionObject(eye.get(), 1 << eyeLayer, static_cast<int>(m.Row(eyeLayer).value));
            bodies.push_back(std::move(body));
            eyes.push_back(std::move(eye));
        }
        seen.resize(eyes.size());
        now.resize(eyes.size());
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }
    ~BulletBattle() {
        for (auto& b : bodies) world.removeCollisionObject(b.get());
        for (auto& e : eyes) world.removeCollisionObject(e.get());
    }
    BulletBattle(const BulletBattle&) = delete;
    BulletBattle& operator=(const BulletBattle&) = delete;

    static btTransform BodyPose(const glm::vec3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.9f, p.z));
    }
    static btTransform EyePose(const glm::vec3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + kEyeHeight, p.z));
    }

    void Step() {
        ++script.step;
        for (std::size_t i = 0; i < eyes.size(); ++i) {
            glm::vec3 p = script.Position(script.fighters[i]);
            bodies[i]->setWorldTransform(BodyPose(p));
            eyes[i]->setWorldTransform(EyePose(p));
        }
        world.stepSimulation(kDt, 0, kDt);
        for (std::size_t i = 0; i < eyes.size(); ++i) {
            Touching(*eyes[i], now[i]);
            // the two sorted sets differ by the enters and the leaves
            std::size_t a = 0, b = 0;
            const auto& before = seen[i];
            const auto& after = now[i];
            while (a < before.size() || b < after.size()) {
                if (b == after.size() || (a < before.size() && before[a] < after[b])) {
                    ++leaves;
                    ++a;
                } else if (a == before.size() || after[b] < before[a]) {
                    ++enters;
                    ++b;
                } else {
                    ++a;
                    ++b;
                }
            }
            std::swap(seen[i], now[i]);
        }
    }

    // The objects whose contact manifold with the ghost has a point at or inside the surface.
    void Touching(btPairCachingGhostObject& eye, std::vector<const btCollisionObject*>& out) {
        out.clear();
        btBroadphasePairArray& pairs = eye.getOverlappingPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            btBroadphasePair* pair = world.getPairCache()->findPair(pairs[p].m_pProxy0, pairs[p].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int k = 0; k < manifolds.size(); ++k) {
                const btPersistentManifold* mf = manifolds[k];
                bool touching = false;
                for (int c = 0; c < mf->getNumContacts() && !touching; ++c)
                    touching = mf->getContactPoint(c).getDistance() <= 0.0f;
                if (!touching) continue;
                out.push_back(mf->getBody0() == &eye ? mf->getBody1() : mf->getBody0());
                break;
            }
        }
        std::sort(out.begin(), out.end());
    }
};

void Describe(benchmark::State& state, const OurBattle& battle, std::uint64_t pairsMade, double steps) {
    const PhysicsStats s = battle.world.Stats();
    state.counters["pairs"] = static_cast<double>(s.triggerPairs);
    state.counters["touching"] = static_cast<double>(s.touchingPairs);
    state.counters["pairs made/step"] = static_cast<double>(s.triggerPairsMade - pairsMade) / steps;
    state.counters["simulated"] = static_cast<double>(s.simulated);
}
void Describe(benchmark::State&, const BulletBattle&, std::uint64_t, double) {}
std::uint64_t PairsMade(const OurBattle& battle) {
    return battle.world.Stats().triggerPairsMade;
}
std::uint64_t PairsMade(const BulletBattle&) {
    return 0;
}

template <class Battle>
void RunBattle(benchmark::State& state) {
    Battle battle;
    if (!battle.game.ok) return state.SkipWithError("content/project.json lacks the game's layers");
    const std::size_t enters = battle.enters, leaves = battle.leaves;
    const std::uint64_t pairsMade = PairsMade(battle);
    const std::uint64_t allocs = Allocations();
    for (auto _ : state) battle.Step();
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = static_cast<double>(Allocations() - allocs) / steps;
    state.counters["enters/step"] = static_cast<double>(battle.enters - enters) / steps;
    state.counters["leaves/step"] = static_cast<double>(battle.leaves - leaves) / steps;
    Describe(state, battle, pairsMade, steps);
}

void BM_BattleStepOurs(benchmark::State& state) {
    RunBattle<OurBattle>(state);
}

BENCHMARK(BM_BattleStepOurs)->Unit(benchmark::kMillisecond);

void BM_BattleStepPlainBullet(benchmark::State& state) {
    RunBattle<BulletBattle>(state);
}
BENCHMARK(BM_BattleStepPlainBullet)->Unit(benchmark::kMillisecond);

// Every collider of the battle removed, as a level's teardown does.
void BM_BattleTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<OurBattle>();
        state.ResumeTiming();
        for (const OurBattle::Ids& f : battle->ids) {
            battle->world.RemoveCollider(f.body);
            battle->world.RemoveCollider(f.eye);
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattleTeardown)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---------------------------------------------------------------------------------------------
// A crowded level: 500 walking characters, each with a capsule and a 5 m eye trigger, 50 rigid
// bodies resting on the ground.

constexpr int kCharacters = 500;
constexpr float kHalfArea = 28.0f;  // about 6,400 eye contacts at this density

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
    std::uint64_t allocs = Allocations();
    for (auto _ : state) crowd.Step();
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(Allocations() - allocs) /
                                                       static_cast<double>(state.iterations()));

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
    // both sides and the props, or one side as a bullet asks
    const LayerMask bodies{state.range(0) == 3 ? (1u << 8) | (1u << 9) | (1u << 12) : 1u << 9};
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
BENCHMARK(BM_ThousandOverlapsAndThousandLineCasts)
    ->ArgName("layers")
    ->Arg(3)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);  // before Bullet allocates anything
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
