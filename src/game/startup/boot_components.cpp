/*
 * Puts the saved progress into the service registry and creates the analytics object, each guarded
 * so that entering the first scene again repeats neither.
 */
#include "game/startup/boot_components.h"

#include <memory>

#include "engine/platform/analytics.h"
#include "engine/scene/scene.h"
#include "game/data/game_saves.h"
#include "game/util/service.h"

namespace client {

bool InitAnalytics::isInit = false;

void InitServices::InitSaves() {
    if (Service<GameSaves>::IsRegistered()) return;
    Service<GameSaves>::Set(std::make_unique<GameSaves>(GameSaves::Load()));
}

void InitAnalytics::Awake() {
    if (isInit) return;
    // Set even when analyticsObject is null, so a later instance creates nothing either.
    isInit = true;
    if (analyticsObject) scene()->Instantiate(*analyticsObject);
}

void InitAnalytics::Start() {
    engine::Analytics::Shared().Initialise();
}

}  // namespace client
