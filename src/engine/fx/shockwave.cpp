/*
 * Ages expanding rings in a fixed pool and turns the live ones into billboards. A ring's age
 * against its duration decides whether it is live: Start resets the age, Advance raises it, and
 * drawing and counting skip rings that have reached their duration.
 */
#include "engine/fx/shockwave.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shockwaves& Shockwaves::Global() {
    static Shockwaves waves;
    return waves;
}

void Shockwaves::Start(glm::vec3 centre, float radius, float duration, glm::vec4 color) {
    // Takes the slot furthest through its life, so a finished ring goes before a live one; with
    // progress 0.2, 0.9, 0.5 and 0.4 the 0.9 ring is replaced.
    Ring* slot = &rings_[0];
    for (Ring& r : rings_)
        if (r.age / r.duration > slot->age / slot->duration) slot = &r;
    *slot = Ring{centre, color, radius, std::max(duration, 0.05f), 0.0f};
}

void Shockwaves::Advance(float dt) {
    for (Ring& r : rings_)
        if (r.age < r.duration) r.age += dt;
}

void Shockwaves::AppendDraws(std::vector<Billboard>& out) const {
    constexpr float kTau = 6.2831853f;
    for (const Ring& r : rings_) {
        if (r.age >= r.duration) continue;
        const float t = r.age / r.duration;
        // Halfway, t = 0.5 gives 0.875 of the radius while the alpha is still at 0.75 of its
        // start.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        const float radius = r.radius * eased;
        glm::vec4 color = r.color;
        color.w *= 1.0f - t * t;
        // A bright leading edge and a fainter, wider band just inside it.
        for (int band = 0; band < 2; ++band) {
            const float rr = radius * (band == 0 ? 1.0f : 0.86f);
            const float size = (band == 0 ? 0.55f : 0.9f) * (0.6f + 0.4f * eased);
            glm::vec4 c = color;
            if (band == 1) c.w *= 0.45f;
            for (int i = 0; i < kSprites; ++i) {
                const float a = kTau * static_cast<float>(i) / kSprites;
                out.push_back({r.centre + glm::vec3(std::cos(a) * rr, 0.25f, std::sin(a) * rr), size, c});
            }
        }
    }
}

void Shockwaves::Clear() {
    for (Ring& r : rings_) r.age = r.duration;
}

int Shockwaves::liveCount() const {
    return static_cast<int>(
        std::count_if(rings_.begin(), rings_.end(), [](const Ring& r) { return r.age < r.duration; }));
}

}  // namespace engine
