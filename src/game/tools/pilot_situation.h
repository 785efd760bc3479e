#pragma once
// What the autoplay pilot knows of a level: the fighters on the ground plane (x, z) and a few flags,
// read from the running level's world. The pilot only looks; it plays through input (see pilot.h).
// The HUD fields are the app's to fill, from the widgets a player would see.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "game/data/components.h"

namespace engine {
class Scene;
}

namespace client {

struct PilotEnemy {
    glm::vec2 position{0.0f};
    float sight = 0.0f;  // the radius of its eye
    bool ranged = false;
    bool needsFinish = false;     // of a kind only the hero's attack fly kills
    bool waitsForFinish = false;  // such an enemy at zero health, waiting for it
};

struct PilotSituation {
    bool levelInPlay = false;  // a level scene whose fight is on: a living hero, enemies left
    Player::State heroState = Player::State::None;
    glm::vec2 hero{0.0f};
    int heroHealth = 0;
    int heroMaxHealth = 0;
    float heroSight = 0.0f;
    float superBlowRadius = 0.0f;
    int cloneCap = 0;
    std::vector<glm::vec2> clones;    // the living ones
    std::vector<PilotEnemy> enemies;  // the living ones, in the level's order
    // An attack fly is on offer: the hero's control takes it in this frame's pass unless the
    // joystick makes him do something else.
    bool finishOffered = false;
    int levelScenes = 0;  // the config's maxLevel
    // The direction to run in from the hero to reach a point on foot, around what stands between;
    // unset, or empty for a point with no way found, the pilot runs straight.
    std::function<std::optional<glm::vec2>(glm::vec2 to)> wayTo;
    // Where the joystick's axes steer the hero on the ground, as the follow camera shows it.
    glm::vec2 stickRight{1.0f, 0.0f};
    glm::vec2 stickUp{0.0f, 1.0f};

    // The HUD.
    bool superBlowReady = false;
    bool nextShown = false;
    bool retryShown = false;
};

// The level running in `scene` (no level: levelInPlay false and nothing listed).
PilotSituation ReadPilotSituation(const engine::Scene* scene);
// The same into `s`, which keeps the room its lists had: a pilot reading every frame allocates
// nothing once they have grown.
void ReadPilotSituation(const engine::Scene* scene, PilotSituation& s);

}  // namespace client
