/*
 * Decides whether a startup may begin, then brings its world up, runs it on each update and takes
 * it down.
 */
#include "game/startup/world_startup.h"

#include "engine/core/log.h"
#include "game/data/game_saves.h"
#include "game/util/service.h"

namespace client {

GameSaves* WorldStartup::SavesToStart(const std::vector<std::string>& problems,
                                      std::string_view whoRegisters) const {
    const std::string prefix = std::string(name_) + "| ";
    if (!problems.empty()) {
        for (const std::string& p : problems) engine::Log::Error(prefix + p);
        return nullptr;
    }
    GameSaves* saves = Service<GameSaves>::Get();
    if (!saves || !saves->levelState) {
        engine::Log::Error(prefix + "no saved progress is registered; " + std::string(whoRegisters));
        return nullptr;
    }
    return saves;
}

bool WorldStartup::InitWorld(int maxLevel) {
    if (!host_.Init(name_)) return false;
    // Must follow a successful Init: a failed one tears the world down, leaving nothing to
    // dereference.
    fallback_.Install(*host_.world(), maxLevel);
    return true;
}

void WorldStartup::Update() {
    host_.Run(name_);
}

void WorldStartup::OnDestroy() {
    // The fallback was installed on the host's world, so it is removed while that world still
    // exists.
    fallback_.Remove();
    host_.Teardown();
}

}  // namespace client
