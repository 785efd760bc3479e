#include "game/ai/smooth_look_at_system.h"

#include "engine/core/prefetch.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace client {

void SmoothLookAtSystem::Run() {
    // Smoothed so that a hitch does not snap an attacker round.
    const float dt = engine::Time::smoothDeltaTime();
    // The attackers and their targets lie scattered on the heap: ask for a few ahead.
    constexpr int kAhead = 4;
    const int count = _filter.GetEntitiesCount();
    for (int i : _filter) {
        if (i + kAhead < count) {
            const SmoothLookAt& ahead = _filter.Get1(i + kAhead);
            if (ahead.transform) engine::Prefetch(ahead.transform);
            if (ahead.target) engine::Prefetch(ahead.target);
        }
        const SmoothLookAt& look = _filter.Get1(i);
        if (!look.transform || !look.target) continue;
        glm::vec3 direction = look.target->position() - look.transform->position();
        direction.y = 0;
        // A target straight above or inside the attacker gives no direction: keep the facing.
        if (direction.x * direction.x + direction.z * direction.z < 1e-8f) continue;
        const glm::quat goal = engine::LookRotation(direction);
        look.transform->SetRotation(engine::RotateTowards(look.transform->rotation(), goal, look.speed * dt));
    }
}

}  // namespace client
