/*
 * Runs the pool of rising numbers, where age alone tells a slot's state: below kMergeTime it can
 * still take hits, below kLifetime it is drawn, and past that it is free. Add merges or claims a
 * slot, Advance ages and lifts the live ones, and AppendDraws turns them into world texts without
 * changing them.
 */
#include "engine/fx/floating_numbers.h"

#include <algorithm>
#include <cstdio>

#include <glm/geometric.hpp>

namespace engine {

namespace {
constexpr float kRiseSpeed = 1.4f;  // metres per second, slowing as it goes
constexpr float kPopTime = 0.12f;   // seconds a fresh or grown number stands bigger
}  // namespace

FloatingNumbers& FloatingNumbers::Global() {
    static FloatingNumbers numbers;
    return numbers;
}

void FloatingNumbers::Add(glm::vec3 position, int amount, glm::vec4 color, float scale) {
    if (amount <= 0) return;
    for (Number& n : numbers_) {
        if (n.age >= kMergeTime || n.color != color) continue;
        // The reach grows by the most a number can have risen since its age was last zero: at 0.1
        // s it is 1.2 + 0.14 = 1.34 m.
        if (glm::distance(n.position, position) > kMergeDistance + n.age * kRiseSpeed) continue;
        n.amount += amount;
        n.scale = std::max(n.scale, scale);
        // Restarts the pop, the fade and the merge window, so steady hits keep one number alive.
        n.age = 0;
        return;
    }
    // Free slots are at least kLifetime old, older than any live one, so a live number is replaced
    // only when no slot is free.
    Number* slot = &numbers_[0];
    for (Number& n : numbers_)
        if (n.age > slot->age) slot = &n;
    *slot = Number{position, color, amount, scale, 0.0f};
}

void FloatingNumbers::Advance(float dt) {
    for (Number& n : numbers_) {
        if (n.age >= kLifetime) continue;
        // The rise slows linearly with age: half of kRiseSpeed at 0.45 s.
        n.position.y += kRiseSpeed * dt * (1.0f - n.age / kLifetime);
        n.age += dt;
    }
}

void FloatingNumbers::AppendDraws(std::vector<WorldText>& out) const {
    for (const Number& n : numbers_) {
        if (n.age >= kLifetime) continue;
        WorldText t;
        t.position = n.position;
        std::snprintf(t.text, sizeof t.text, "%d", n.amount);
        // Starts at 1.45 times the size and shrinks to normal over kPopTime. The sum's own factor
        // below reaches its limit of 1.6 at an amount of 16.
        const float pop = n.age < kPopTime ? 1.0f + 0.45f * (1.0f - n.age / kPopTime) : 1.0f;
        // Bigger sums stand out: a blow's 30 reads louder than a shot's 2.
        t.scale = n.scale * pop * std::min(1.0f + 0.04f * static_cast<float>(n.amount - 1), 1.6f);
        t.color = n.color;
        const float fadeFrom = kLifetime * 0.6f;
        // Opaque until 0.54 s, half faded at 0.72 s.
        if (n.age > fadeFrom) t.color.w *= 1.0f - (n.age - fadeFrom) / (kLifetime - fadeFrom);
        out.push_back(t);
    }
}

void FloatingNumbers::Clear() {
    for (Number& n : numbers_) n.age = kLifetime;
}

int FloatingNumbers::liveCount() const {
    return static_cast<int>(
        std::count_if(numbers_.begin(), numbers_.end(), [](const Number& n) { return n.age < kLifetime; }));
}

}  // namespace engine
