#pragma once
// The first time a player meets a ranged enemy, a brute, the attack fly or a charged SUPER in a level,
// a one-line card says what it is (UI_HintCardView shows it). Kept out of the level schedule: the app
// looks once per played frame, after the game's pass. Each card shows once per player, remembered in
// settings.json (never in the save).
//
//   HintCards hints;
//   hints.Look(scenes.scene());   // every frame the game plays
#include <string_view>

namespace engine {
class Scene;
}

namespace client {

class HintCards {
  public:
    // An enemy this close to the hero is met.
    static constexpr float kMeetDistance = 16.0f;

    void Look(const engine::Scene* scene);

    // The hints met in the level running in `scene`, in the order their cards come.
    struct Met {
        bool ranged = false;
        bool brute = false;
        bool attackFly = false;
        bool super = false;
    };
    static Met WhatIsMet(const engine::Scene* scene);
};

}  // namespace client
