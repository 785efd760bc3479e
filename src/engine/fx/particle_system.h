#pragma once
// A particle effect on a scene object. It emits at the object's pose; its particles stay in the world
// where they were born, so detaching it from a character that is being hidden keeps it playing there.
//
//   {"type": "ParticleSystem", "burst": 30, "speed": 4, "lifetime": 0.6, "startColor": "#ffcc33",
//    "stopAction": "Destroy"}                      // a hit effect template that removes itself
//
//   view.dieParticles->Detach();                   // keeps its world pose
//   view.dieParticles->Play();
//
// With playOnAwake it plays whenever its object becomes active. When it has played and its last
// particle is gone, stopAction says what happens: nothing, the object is deactivated, or destroyed.
#include <cstdint>
#include <vector>

#include "engine/fx/particle_effect.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Behaviour, public ParticleSettings {
  public:
    bool playOnAwake = true;
    ParticleStopAction stopAction = ParticleStopAction::None;

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void Play();
    void Stop(bool clear = false) { effect_.Stop(clear); }
    void Clear() { effect_.Clear(); }
    bool isPlaying() const { return effect_.isPlaying(); }
    bool isAlive() const { return effect_.isAlive(); }
    std::size_t particleCount() const { return effect_.particleCount(); }
    // Moves the effect to the scene root, keeping its world pose.
    void Detach();

    // Every playing effect on an active object, in the order their objects became active, then the
    // stop actions of those that ended. Effects with nothing to play are not visited at all.
    static void SimulateAll(float dt);
    static void CollectDraws(std::vector<ParticleDraw>& out);
    static std::size_t activeCount();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Simulate(float dt);
    bool busy() const { return played_ || effect_.isAlive(); }
    void JoinLive();
    void LeaveLive();
    static void TidyLive();
    ParticleEffect effect_;
    bool played_ = false;  // has played since it last ended
    std::uint64_t enabledAs_ = 0;  // when it was last enabled (0 while disabled): the order they play in
    int liveIndex_ = -1;           // its place among the busy ones, or -1
};

}  // namespace engine
