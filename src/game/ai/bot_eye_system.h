#pragma once
// Keeps each character's list of what its eye volume holds, and picks the nearest living one as
// the current target when the AI asks. Found and lost colliders arrive as one-frame events from the
// eye's trigger callbacks; a newly picked target is announced with EyeAreaUpdateTargetEvent.
#include <unordered_set>

#include "ecs/ecs.h"
#include "game/data/components.h"

namespace engine {
class Collider;
}

namespace client {

class BotEyeSystem : public ecs::System {
  public:
    void Run() override;

  private:
    void ChooseTarget(ecs::Entity owner, EyeArea& eye);
    void AddFound(EyeArea& eye, const BotEyeFoundTargetEvent& found);
    static void RemoveLost(EyeArea& eye, const BotEyeLostTargetEvent& lost);

    ecs::Filter<ecs::Inc<EyeArea>> _filter{this};
    ecs::Filter<ecs::Inc<EyeArea, BotEyeLostTargetEvent>> _lostFilter{this};
    ecs::Filter<ecs::Inc<EyeArea, BotEyeFoundTargetEvent>> _foundFilter{this};
    ecs::WorldRef _world{this};
    // Colliders already reported for reaching an eye without being a character; only tested for
    // membership, so its order never shows.
    std::unordered_set<const engine::Collider*> warned_;
};

}  // namespace client
