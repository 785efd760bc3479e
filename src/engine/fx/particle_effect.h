#pragma once
// The simulation of one particle effect, apart from any scene object: particles live in world space,
// so an effect whose emitter moves or is detached leaves its particles where they were born.
//
// A burst effect emits `burst` particles when played and stops playing `duration` seconds later; a
// looping one emits `burst` at once and then `rate` per second until stopped. Either way it stays
// alive until its last particle dies. Memory for `maxParticles` is reserved at the first play; more are not born.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/fx/internal/fx_draw.h"

namespace engine {

struct ParticleSettings {
    bool looping = false;
    float duration = 1;           // seconds a burst effect counts as playing
    int burst = 20;               // particles at play
    float rate = 0;               // particles per second while a looping effect plays
    float lifetime = 1;           // seconds
    float lifetimeJitter = 0.2f;  // +- fraction of the lifetime
    float speed = 3;              // metres per second
    float speedJitter = 0.3f;     // +- fraction of the speed
    float spread = 180;   // half-angle in degrees of the cone around the emitter's up; 180 = all round
    float radius = 0.1f;  // particles start within this distance of the emitter
    float gravity = 1;    // multiples of 9.81 m/s2 downwards
    float drag = 0;       // fraction of the speed lost per second
    float startSize = 0.2f, endSize = 0.05f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    int maxParticles = 256;
};

class ParticleEffect {
  public:
    explicit ParticleEffect(const ParticleSettings& settings = {}, std::uint32_t seed = 1);

    const ParticleSettings& settings() const { return settings_; }
    void SetSettings(const ParticleSettings& settings);

    void Play();
    // Stops emitting; the living particles play out (or vanish, with clear).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Whether the next Simulate may emit, the one step that reads the emitter's pose.
    bool emitsNext() const { return playing_ && (burstDue_ || settings_.looping); }
    void PrefetchParticles() const;
    std::size_t particleCount() const { return particles_.size(); }

    // dt seconds at the emitter's world pose.
    void Simulate(float dt, glm::vec3 position, glm::quat rotation);
    void AppendDraws(std::vector<ParticleDraw>& out) const;

  private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, life;
    };
    void Emit(int count, glm::vec3 position, glm::quat rotation);
    float Jitter(float fraction);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    float playedFor_ = 0;
    float owed_ = 0;  // fraction of a particle carried to the next frame
    bool playing_ = false;
    bool burstDue_ = false;
};

}  // namespace engine
