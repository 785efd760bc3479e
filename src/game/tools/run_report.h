#pragma once
// --report FILE: at the end of a run, one JSON object about the scene that was running and the
// levels played on the way:
//
//   {"scene": "lvl1", "frames": 600, "time": 12.0, "entities": 57,
//    "components": {"Bot_PlayerClone": 5, "Character": 6, "DieFlag": 0, ...},
//    "hero": {"state": "Idle", "position": [0.0, 0.0, 7.5], "health": 5},
//    "level": {"currentLevel": 1, "result": "playing", "enemiesAtStart": 4, "enemiesAlive": 3,
//              "clonesAlive": 2, "timeScale": 1.0},
//    "levels": [{"scene": "tutor0", "currentLevel": 0, "result": "won", "time": 9.5,
//                "clonesMax": 4, "enemiesAtStart": 2, "enemiesLeft": 0, "heroHealth": 5,
//                "kills": {"melee": 2, "ranged": 0, "homing": 0, "brute": 0},
//                "superBlows": 0, "attackFlies": 0}, ...]}
//
// "components" counts the entities carrying each catalogued type (0 included). "hero" and "level"
// are null when the scene's world has no hero or is not a running level; "entities" and the counts
// are 0 when the scene has no world. "result" is "won" from the win on (the screen may still be
// waiting for its delay), "failed" from the hero's death on, "playing" before. "levels" has one
// entry per level scene that ran a pass, a replay of the same level included; its "currentLevel" is
// the level counter the scene started with, "time" the game seconds it ran, "clonesMax" the most
// clones alive at once, "enemiesLeft" those alive at its last frame, "heroHealth" the hero's then,
// "kills" the enemies dead by kind (game/tools/enemy_kind.h), "superBlows" and "attackFlies" the
// times the hero began one.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace client {

class EcsStartup;

struct LevelRecord {
    std::string scene;
    int currentLevel = 0;
    std::string result;
    double time = 0;
    int clonesMax = 0;
    int enemiesAtStart = 0;
    int enemiesLeft = 0;
    int heroHealth = 0;
    std::array<int, 4> kills{};  // by EnemyKind
    int superBlows = 0;
    int attackFlies = 0;
};

// Follows the level scenes of a run, one look at the end of every frame.
class RunLevels {
  public:
    // The scene that ran this frame, before a requested load replaces it; `deltaTime` is the
    // frame's game time.
    void Sample(const engine::Scene* scene, double deltaTime);
    const std::vector<LevelRecord>& levels() const { return levels_; }

  private:
    const EcsStartup* current_ = nullptr;  // the level of the last entry, while it runs
    int heroState_ = 0;                    // the hero's Player::State at the last look
    std::vector<LevelRecord> levels_;
};

nlohmann::ordered_json BuildRunReport(const engine::Scene* scene, int frames, double time,
                                      const RunLevels* levels = nullptr);

}  // namespace client
