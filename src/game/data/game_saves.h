#pragma once
// The player's saved progress: the save root GameSaves and its LevelState, stored in the save
// file "gs" as the classes Client.GameSaves and Client.Systems.LevelState.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/util/nrbf.h"

namespace client {

class LevelState {
  public:
    // The order in which the level scenes are played; absent until the level flow builds it.
    std::optional<std::vector<std::int32_t>> levelSeq;
    // The level counter: 0 is the tutorial, n > 0 plays entry n modulo the level count.
    std::int32_t currentLevel = 0;

    bool operator==(const LevelState&) const = default;
};

// True when `seq` holds each level scene 0 .. levelCount - 1 exactly once: the only order the level
// flow can play from.
bool IsLevelPermutation(const std::vector<std::int32_t>& seq, int levelCount);

// The first of the saves that did not reach the file since the last one that did: the level it
// held (progress from there on is not kept) and why. Registered as a service when it happens and
// dropped by a save that succeeds; the on-screen notice and the run's exit status come from it.
struct MissedSave {
    std::int32_t level = 0;
    std::string reason;
};

class GameSaves {
  public:
    static constexpr std::string_view kFileName = "gs";
    static constexpr std::string_view kClassName = "Client.GameSaves";
    static constexpr std::string_view kLevelStateClassName = "Client.Systems.LevelState";
    // The name our files give the library of the two classes; readers do not depend on it.
    static constexpr std::string_view kLibraryName =
        "EchoArmy, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Absent only in a file; Load always puts one here.
    std::optional<LevelState> levelState;

    // The saves in "gs", or fresh ones (no levelSeq, currentLevel 0) when there is nothing
    // usable. Always returns an object with a levelState.
    static GameSaves Load();
    // Writes the whole object to "gs". Throws when the file cannot be written; the previous
    // save then stays as it was. Returns why this run keeps from writing it (SaveBin::Save), empty
    // when it was written.
    std::string Save() const;

    // The graph as the standard serializer writes it, with our library name or another.
    std::vector<std::uint8_t> ToNrbf(std::string_view libraryName = kLibraryName) const;
    // The saves held by a graph whose root is a Client.GameSaves; nothing, and a reason in
    // `error`, for any other graph.
    static std::optional<GameSaves> FromNrbf(const nrbf::Graph& graph, std::string& error);

    bool operator==(const GameSaves&) const = default;
};

}  // namespace client
