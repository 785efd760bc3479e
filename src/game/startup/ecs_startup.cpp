#include "game/startup/ecs_startup.h"

#include "engine/ui/ui_emitter.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"
#include "game/startup/level_schedule.h"
#include "game/startup/startup_checks.h"
#include "game/util/service.h"

namespace client {
namespace {

// Startups whose Start built a world, until their OnDestroy.
std::vector<EcsStartup*>& Running() {
    static std::vector<EcsStartup*> running;
    return running;
}

}  // namespace

EcsStartup* EcsStartup::RunningIn(const engine::Scene* scene) {
    if (!scene) return nullptr;
    // Start lists itself before Init and a failed Init does not take it off, so the world is
    // checked too.
    for (EcsStartup* s : Running())
        if (s->scene() == scene && s->world()) return s;
    return nullptr;
}

std::vector<std::string> EcsStartup::Problems() const {
    StartupChecks checks;
    if (!uiEmitter) checks.Add("uiEmitter is not set");
    CheckConfig(checks, config);
    CheckSceneData(checks, sceneData);
    // The flag is read only when sceneData is set; without it the tutorial counts as off and the
    // other checks still report.
    CheckCanvas(checks, canvasView, sceneData && sceneData->isActiveTutorial1);
    return checks.TakeProblems();
}

void EcsStartup::Start() {
    GameSaves* saves = SavesToStart(Problems(), "the first scene registers it");
    if (!saves) return;
    ScheduleBuilder& schedule = host_.Create();
    Running().push_back(this);
    AddLevelSchedule(schedule);
    ecs::Systems& systems = *host_.systems();
    systems.Inject(&cameraService_)
        .Inject(Service<TimeService>::Get(true))
        .Inject(&stats_)
        .Inject(&gameService_)
        .Inject(saves)
        .Inject(&*saves->levelState)
        .Inject(config)
        .Inject(config->levelConfig.get())
        .Inject(sceneData);
    uiEmitter->Attach(systems, *host_.world());
    systems.Inject(canvasView);
    if (!InitWorld(config->levelConfig->maxLevel)) uiEmitter->Bind(nullptr);
}

void EcsStartup::OnDestroy() {
    if (uiEmitter && host_.world() && uiEmitter->BoundWorld() == host_.world()) uiEmitter->Bind(nullptr);
    WorldStartup::OnDestroy();
    std::erase(Running(), this);
}

}  // namespace client
