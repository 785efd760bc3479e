/*
 * Ties particle effects to scene objects and steps them together through one shared list of
 * enabled systems. OnEnable appends to the list, while OnDisable and the destructor only null
 * their slot, so indices stay valid during a walk. SimulateAll steps the list, lets ended effects
 * run their stop action, then closes the holes.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
std::vector<ParticleSystem*>& ActiveList() {
    static std::vector<ParticleSystem*> list;
    return list;
}
bool g_holes = false;
std::uint32_t g_seed = 1;  // each effect its own stream: particles never touch the game's random numbers
}  // namespace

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
    if (listIndex_ >= 0) {
        ActiveList()[listIndex_] = nullptr;
        g_holes = true;
    }
}

void ParticleSystem::OnEnable() {
    listIndex_ = static_cast<int>(ActiveList().size());
    ActiveList().push_back(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    effect_.Stop(/*clear=*/true);
    played_ = false;
    if (listIndex_ >= 0) {
        ActiveList()[listIndex_] = nullptr;
        listIndex_ = -1;
        g_holes = true;
    }
}

// Settings are copied into the effect here, so fields changed while it plays take effect at the
// next Play.
void ParticleSystem::Play() {
    effect_.SetSettings(*this);
    effect_.Play();
    played_ = true;
}

void ParticleSystem::Detach() {
    if (Transform* t = transform()) t->SetParent(nullptr, /*worldPositionStays=*/true);
}

void ParticleSystem::Simulate(float dt) {
    // Most effects of a crowd wait unplayed (a death burst per fighter): nothing to move or emit,
    // and their object's world pose need not be worked out.
    if (!played_ && !effect_.isAlive()) return;
    Transform* t = transform();
    effect_.Simulate(dt, t->position(), t->rotation());
    // Still marked as played but no longer alive means it has just ended, whether by itself or
    // after Stop once the last particle died.
    if (!played_ || effect_.isAlive()) return;
    // Reset before the action, so one play triggers it at most once.
    played_ = false;
    if (stopAction == ParticleStopAction::Disable)
        gameObject()->SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy && scene())
        scene()->Destroy(gameObject());
}

void ParticleSystem::SimulateAll(float dt) {
    auto& list = ActiveList();
    // Stop actions may enable or disable systems during the walk. The fixed count leaves newcomers
    // for the next step, and indexing survives a reallocation of the list.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (ParticleSystem* p = list[i]) p->Simulate(dt);
    if (!g_holes) return;
    // Closes the holes in order and renumbers: A, null, B becomes A, B, with B's index going from
    // 2 to 1.
    std::size_t w = 0;
    for (ParticleSystem* p : list)
        if (p) {
            p->listIndex_ = static_cast<int>(w);
            list[w++] = p;
        }
    list.resize(w);
    g_holes = false;
}

void ParticleSystem::CollectDraws(std::vector<ParticleDraw>& out) {
    for (ParticleSystem* p : ActiveList())
        if (p) p->effect_.AppendDraws(out);
}

std::size_t ParticleSystem::activeCount() {
    return static_cast<std::size_t>(
        std::count_if(ActiveList().begin(), ActiveList().end(), [](auto* p) { return p; }));
}

}  // namespace engine
