#include "engine/fx/particle_system.h"

#include <algorithm>

#include "engine/core/prefetch.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
// Only the effects that are playing or still have particles: a crowd holds an unplayed death burst
// or two per fighter, and visiting each of those every frame cost a cache miss apiece. Kept in the
// order the effects were enabled, the order a list of every enabled effect would visit them in.
std::vector<ParticleSystem*>& LiveList() {
    static std::vector<ParticleSystem*> list;
    return list;
}
bool g_holes = false;     // destroyed, disabled or finished effects left null places
bool g_unsorted = false;  // an effect enabled earlier than one already there joined
std::uint64_t g_enables = 0;
std::uint64_t g_latestJoined = 0;
std::size_t g_active = 0;
std::uint32_t g_seed = 1;  // each effect its own stream: particles never touch the game's random numbers
}  // namespace

// Drops the null places and puts late joiners in their order.
void ParticleSystem::TidyLive() {
    auto& list = LiveList();
    if (!g_holes && !g_unsorted) return;
    if (g_holes) std::erase(list, nullptr);
    if (g_unsorted)
        std::sort(list.begin(), list.end(),
                  [](const ParticleSystem* a, const ParticleSystem* b) { return a->enabledAs_ < b->enabledAs_; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->liveIndex_ = static_cast<int>(i);
    g_holes = g_unsorted = false;
}

ParticleSystem::ParticleSystem() : effect_({}, ++g_seed) {}

// Copies settings but neither particles nor play state; the copy has its own seed and joins the
// list only when enabled.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      ParticleSettings(other),
      playOnAwake(other.playOnAwake),
      stopAction(other.stopAction),
      effect_(other, ++g_seed) {}

ParticleSystem::~ParticleSystem() {
    LeaveLive();
    if (enabledAs_) --g_active;
}

void ParticleSystem::OnEnable() {
    enabledAs_ = ++g_enables;
    ++g_active;
    if (playOnAwake)
        Play();
    else
        JoinLive();  // played while its object was inactive
}

void ParticleSystem::OnDisable() {
    effect_.Stop(/*clear=*/true);
    played_ = false;
    LeaveLive();
    enabledAs_ = 0;
    --g_active;
}

void ParticleSystem::JoinLive() {
    if (!enabledAs_ || liveIndex_ >= 0 || !busy()) return;
    auto& list = LiveList();
    if (enabledAs_ < g_latestJoined) g_unsorted = true;
    g_latestJoined = std::max(g_latestJoined, enabledAs_);
    liveIndex_ = static_cast<int>(list.size());
    list.push_back(this);
}

void ParticleSystem::LeaveLive() {
    if (liveIndex_ < 0) return;
    LiveList()[static_cast<std::size_t>(liveIndex_)] = nullptr;
    liveIndex_ = -1;
    g_holes = true;
}

void ParticleSystem::Play() {
    effect_.SetSettings(*this);
    effect_.Play();
    played_ = true;
    JoinLive();
}

void ParticleSystem::Detach() {
    if (Transform* t = transform()) t->SetParent(nullptr, /*worldPositionStays=*/true);
}

void ParticleSystem::Simulate(float dt) {
    if (!busy()) return;
    // A burst plays on for its duration after emitting; until it ends, its emitter's pose (a cache
    // miss or two, and a matrix to work out) is not needed.
    if (effect_.emitsNext()) {
        Transform* t = transform();
        effect_.Simulate(dt, t->position(), t->rotation());
    } else {
        effect_.Simulate(dt, glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
    if (!played_ || effect_.isAlive()) return;
    played_ = false;
    if (stopAction == ParticleStopAction::Disable)
        gameObject()->SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy && scene())
        scene()->Destroy(gameObject());
}

void ParticleSystem::SimulateAll(float dt) {
    TidyLive();
    auto& list = LiveList();
    // Effects that join while these play (their objects enabled by a stop action) wait a frame.
    const std::size_t n = list.size();
    // The effects lie scattered on the heap: ask for a few ahead, the object first, its particles
    // once the object has come.
    constexpr std::size_t kObjectAhead = 8, kParticlesAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kObjectAhead < n && list[i + kObjectAhead]) Prefetch(list[i + kObjectAhead]);
        if (i + kParticlesAhead < n && list[i + kParticlesAhead])
            list[i + kParticlesAhead]->effect_.PrefetchParticles();
        ParticleSystem* p = list[i];
        if (!p) continue;
        p->Simulate(dt);
        if (list[i] == p && !p->busy()) p->LeaveLive();
    }
    TidyLive();
}

void ParticleSystem::CollectDraws(std::vector<ParticleDraw>& out) {
    TidyLive();
    for (ParticleSystem* p : LiveList()) p->effect_.AppendDraws(out);
}

std::size_t ParticleSystem::activeCount() {
    return g_active;
}

}  // namespace engine
