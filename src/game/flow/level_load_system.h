#pragma once
// Keeps the player's place in the endless series of levels and asks the engine for the next scene.
// Level 0 is the tutorial "tutor0"; level n >= 1 plays "lvl{k}" with k the entry n % maxLevel of a
// stored permutation, reshuffled each time the counter reaches a multiple of maxLevel. Runs in the
// first scene's small world and in every level scene; each load orders a save (GameSaveCmd).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/config.h"
#include "game/data/game_saves.h"
#include "game/flow/scene_loader.h"

namespace client {

class LevelLoadSystem : public ecs::System {
  public:
    void Run() override;

    // `seq` when it is a permutation of 0 .. levelMax-1, else the identity order: one of the wrong
    // length (the number of levels changed), or with entries out of range or repeated, is
    // discarded, not repaired.
    static std::vector<int> ValidateLevelSeq(const std::optional<std::vector<int>>& seq, int levelMax);
    // The scene that level counter value `level` plays with this (valid) permutation; a negative
    // counter counts back from the end of the order.
    static std::string SceneNameFor(int level, const std::vector<int>& seq, int levelMax);
    // Whether SceneNameFor can give this name: the tutorial's, or "lvl" and a scene number.
    static bool IsLevelScene(std::string_view name);

  private:
    // One win: the counter goes up by one, up to the largest int; true when the order is to be
    // reshuffled (a pass through the levels is complete, or the counter can go no higher).
    static bool AdvanceLevel(int& level, int levelMax);
    void Load(int level);

    ecs::Filter<ecs::Inc<LevelNextCmd>> _nextFilter{this};
    ecs::Filter<ecs::Inc<LevelLoadCurrentCmd>> _loadCurrentFilter{this};
    ecs::Filter<ecs::Inc<LevelLoadCmd>> _loadFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<LevelConfig> _levelConfig{this};
    ecs::Inject<LevelState> _levelState{this};
    ecs::Inject<SceneLoader> _sceneLoader{this};  // the engine's loader unless a test gives one
};

}  // namespace client
