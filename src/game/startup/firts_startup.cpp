#include "game/startup/firts_startup.h"

#include "game/data/components.h"
#include "game/data/game_saves.h"
#include "game/startup/level_schedule.h"
#include "game/startup/startup_checks.h"

namespace client {

std::vector<std::string> FirtsStartup::Problems() const {
    StartupChecks checks;
    CheckConfig(checks, config);
    return checks.TakeProblems();
}

void FirtsStartup::Start() {
    GameSaves* saves = SavesToStart(Problems(), "InitServices must start first");
    if (!saves) return;
    AddFirstSceneSchedule(host_.Create());
    host_.systems()->Inject(&*saves->levelState).Inject(config->levelConfig.get());
    if (!InitWorld(config->levelConfig->maxLevel)) return;
    host_.world()->NewEntity().Get<LevelLoadCurrentCmd>();
}

}  // namespace client
