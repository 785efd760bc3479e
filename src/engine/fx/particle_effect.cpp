/*
 * Simulates one emitter's particles. Play arms a burst and resets the clocks, and Simulate then
 * moves the living particles, removes the expired ones and emits new ones at the position and
 * rotation it is given. Particles already out do not follow the emitter. Stopping ends emission
 * only, so Simulate has to go on being called until the remaining particles run out.
 */
#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/prefetch.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

ParticleEffect::ParticleEffect(const ParticleSettings& settings, std::uint32_t seed)
    : random_(seed ? seed : 1) {
    SetSettings(settings);
}

void ParticleEffect::SetSettings(const ParticleSettings& settings) {
    settings_ = settings;
    // Play casts this to an unsigned size, where a negative count would become a huge reservation.
    settings_.maxParticles = std::max(settings_.maxParticles, 0);
}

void ParticleEffect::Play() {
    // Reserved at the first play, not when made: most effects of a crowd (a death burst a fighter)
    // never play, and their buffers were most of a fighter's memory.
    particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
    playing_ = true;
    // The burst waits for the next Simulate, because Play does not know the emitter's position.
    burstDue_ = true;
    playedFor_ = 0;
    owed_ = 0;
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    burstDue_ = false;
    if (clear) particles_.clear();
}

// A factor around 1: a fraction of 0.2 gives 0.8 to 1.2.
float ParticleEffect::Jitter(float fraction) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    return 1.0f + fraction * d(random_);
}

void ParticleEffect::Emit(int count, glm::vec3 position, glm::quat rotation) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // `spread` is the angle from the axis to the cone's edge. At 0 all go straight along +Y, at 60
    // z runs from 0.5 to 1, and at 180 they cover the whole sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(settings_.spread, 0.0f, 180.0f)));
    // At the cap the rest of the count is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
        // A direction spread evenly over the cone's cap around local +Y.
        float z = 1.0f - unit(random_) * (1.0f - cosSpread);
        float a = unit(random_) * 6.2831853f;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 dir = rotation * glm::vec3(r * std::cos(a), z, r * std::sin(a));
        glm::vec3 start = position + dir * settings_.radius * unit(random_);
        // The lower limit keeps life above zero, since AppendDraws divides by it.
        float life = std::max(0.01f, settings_.lifetime * Jitter(settings_.lifetimeJitter));
        particles_.push_back({start, dir * settings_.speed * Jitter(settings_.speedJitter), 0.0f, life});
    }
}

void ParticleEffect::PrefetchParticles() const {
    PrefetchBytes(particles_.data(), particles_.size() * sizeof(Particle));
}

void ParticleEffect::Simulate(float dt, glm::vec3 position, glm::quat rotation) {
    if (!(dt >= 0)) dt = 0;
    const glm::vec3 g(0, -kGravity * settings_.gravity, 0);
    // Held at 0 because a strong drag on a long frame would otherwise reverse the velocity: drag 5
    // at 0.3 s gives -0.5.
    const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before any are emitted, so their places under the cap are free for this
    // step's new ones, which start at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (!playing_) return;
    if (burstDue_) {
        burstDue_ = false;
        Emit(settings_.burst, position, rotation);
    }
    playedFor_ += dt;
    if (settings_.looping) {
        // Carries the fraction over between frames: a rate of 30 at 0.02 s owes 0.6, so the first
        // frame emits none and the second emits one and keeps 0.2. Effects that do not loop give
        // only their burst.
        owed_ += std::max(settings_.rate, 0.0f) * dt;
        int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(n, position, rotation);
    } else if (playedFor_ >= settings_.duration) {
        playing_ = false;
    }
}

void ParticleEffect::AppendDraws(std::vector<ParticleDraw>& out) const {
    for (const Particle& p : particles_) {
        // Share of the life used up, which blends size and colour from start to end.
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        out.push_back({p.position, settings_.startSize + (settings_.endSize - settings_.startSize) * t,
                       Mix(settings_.startColor, settings_.endColor, t)});
    }
}

}  // namespace engine
