#pragma once
// --report FILE: at the end of a run, one JSON object about the scene that was running:
//
//   {"scene": "tutor0", "frames": 600, "time": 12.0, "entities": 57,
//    "components": {"Bot_PlayerClone": 5, "Character": 6, "DieFlag": 0, ...},
//    "hero": {"state": "Idle", "position": [0.0, 0.0, 7.5], "health": 5}}
//
// "components" counts the entities carrying each catalogued type (0 included). "hero" is null when
// the scene's world has no hero; "entities" and the counts are 0 when the scene has no world.
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace client {

nlohmann::ordered_json BuildRunReport(const engine::Scene* scene, int frames, double time);

}  // namespace client
