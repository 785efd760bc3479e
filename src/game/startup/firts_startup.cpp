/*
 * Builds a world with a single system, gives it the level state and level config, and queues the
 * command that the first Update acts on. Config and saves are checked before the world is created,
 * so a refused start leaves nothing to run.
 */
#include "game/startup/firts_startup.h"

#include "engine/core/log.h"
#include "game/data/components.h"
#include "game/data/game_saves.h"
#include "game/startup/level_schedule.h"
#include "game/startup/startup_checks.h"
#include "game/util/service.h"

namespace client {

std::vector<std::string> FirtsStartup::Problems() const {
    StartupChecks checks;
    CheckConfig(checks, config);
    return checks.TakeProblems();
}

void FirtsStartup::Start() {
    const std::vector<std::string> problems = Problems();
    if (!problems.empty()) {
        for (const std::string& p : problems) engine::Log::Error("FirtsStartup| " + p);
        return;
    }
    GameSaves* saves = Service<GameSaves>::Get();
    if (!saves || !saves->levelState) {
        engine::Log::Error("FirtsStartup| no saved progress is registered; InitServices must start first");
        return;
    }
    AddFirstSceneSchedule(host_.Create());
    host_.systems()->Inject(&*saves->levelState).Inject(config->levelConfig.get());
    if (!host_.Init("FirtsStartup")) return;
    // Both this and the command wait for a successful Init; the handler is in place before the
    // first pass can ask for a scene.
    fallback_.Install(*host_.world(), config->levelConfig->maxLevel);
    host_.world()->NewEntity().Get<LevelLoadCurrentCmd>();
}

void FirtsStartup::Update() {
    host_.Run("FirtsStartup");
}

void FirtsStartup::OnDestroy() {
    // Removed before the teardown because the handler creates entities in this world.
    fallback_.Remove();
    host_.Teardown();
}

}  // namespace client
