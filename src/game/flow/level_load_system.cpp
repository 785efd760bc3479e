#include "game/flow/level_load_system.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "game/util/list_extension.h"

namespace client {

std::vector<int> LevelLoadSystem::ValidateLevelSeq(const std::optional<std::vector<int>>& seq, int levelMax) {
    if (seq && IsLevelPermutation(*seq, levelMax)) return *seq;
    // A negative levelMax would convert to a huge size, so it counts as 0 and gives an empty
    // order.
    std::vector<int> identity(static_cast<std::size_t>(std::max(levelMax, 0)));
    std::iota(identity.begin(), identity.end(), 0);
    return identity;
}

std::string LevelLoadSystem::SceneNameFor(int level, const std::vector<int>& seq, int levelMax) {
    if (level == 0) return "tutor" + std::to_string(0);
    // A counter below zero (a save no game of ours writes) still picks an entry of the order.
    const int index = (level % levelMax + levelMax) % levelMax;
    // With levelMax 5, level 7 plays entry 2 and level -1 plays entry (-1 + 5) % 5 = 4.
    return "lvl" + std::to_string(seq[static_cast<std::size_t>(index)]);
}

bool LevelLoadSystem::IsLevelScene(std::string_view name) {
    // Level 0 returns before the order is read, so an empty one is enough here.
    if (name == SceneNameFor(0, {}, 1)) return true;
    // substr throws when its start lies beyond the end, so the start is capped for names under
    // three characters.
    const std::string_view number = name.substr(std::min<std::size_t>(name.size(), 3));
    return name.starts_with("lvl") && !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool LevelLoadSystem::AdvanceLevel(int& level, int levelMax) {
    // The counter stops at the largest int instead of wrapping to a negative level. Standing there,
    // every win reshuffles, so the scenes still change from win to win as they do within a pass.
    if (level == std::numeric_limits<int>::max()) return true;
    level += 1;
    return level % levelMax == 0;
}

void LevelLoadSystem::Run() {
    const int maxLevel = _levelConfig->maxLevel;
    // The scene start refuses such a configuration; this keeps a bad one from reaching the modulo.
    if (maxLevel < 1)
        throw ConfigError("LevelLoad| maxLevel must be at least 1, is " + std::to_string(maxLevel));
    LevelState& state = *_levelState;

    for (int i : _nextFilter) {
        state.levelSeq = ValidateLevelSeq(state.levelSeq, maxLevel);
        if (AdvanceLevel(state.currentLevel, maxLevel)) ListExtension::Shuffle(*state.levelSeq);
        _world->NewEntity().Get<LevelLoadCmd>().id = state.currentLevel;
        _nextFilter.GetEntity(i).Destroy();
    }
    for (int i : _loadCurrentFilter) {
        _world->NewEntity().Get<LevelLoadCmd>().id = state.currentLevel;
        _loadCurrentFilter.GetEntity(i).Destroy();
    }
    for (int i : _loadFilter) {
        state.levelSeq = ValidateLevelSeq(state.levelSeq, maxLevel);
        Load(_loadFilter.Get1(i).id);
        _world->NewEntity().Get<GameSaveCmd>();
        _loadFilter.GetEntity(i).Destroy();
    }
}

void LevelLoadSystem::Load(int level) {
    const std::string name = SceneNameFor(level, *_levelState->levelSeq, _levelConfig->maxLevel);
    if (_sceneLoader)
        _sceneLoader->LoadScene(name);
    else
        EngineSceneLoader().LoadScene(name);
}

}  // namespace client
