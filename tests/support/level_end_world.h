#pragma once
// The end of a level for the win, fail and time tests: a scene with the joystick, the two screens
// and the death camera, and the tail of the level schedule in its order (the win test, the fail
// test, the countdowns, the time scale, taken from the level schedule). Enemies and the hero are bare
// entities that die by getting DieFlag, as combat gives it.
//
//   LevelEndWorld w;
//   w.Start(/*enemies=*/2);
//   w.Kill(w.enemies[0]);
//   w.Frame(0.02f);
#include <vector>

#include "ecs/ecs.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/host/process_state.h"
#include "engine/scene/scene.h"
#include "engine/ui/joystick.h"
#include "game/data/components.h"
#include "game/data/config.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"
#include "support/hosted_scene.h"
#include "support/level_schedule_part.h"

namespace client::testing {

class LevelEndWorld {
  public:
    LevelEndWorld() : systems(world) {
        engine::ResetProcessState();
        engine::Time::SetMaximumDeltaTime(1.0f);
        sceneData = scene.CreateObject("Level")->AddComponent<SceneData>();
        sceneData->joystick = scene.CreateObject("Joystick")->AddComponent<engine::Joystick>();
        sceneData->winScreen = scene.CreateObject("WinScreen");
        sceneData->failScreen = scene.CreateObject("FailScreen");
        sceneData->winScreen->SetActive(false);
        sceneData->failScreen->SetActive(false);
        engine::VirtualCamera* die = scene.CreateObject("DieCamera")->AddComponent<engine::VirtualCamera>();
        die->priority = 5;
        sceneData->cmPlayerDie = die;
        AddLevelScheduleEntries(systems, {"GameWinSystem", "GameFailSystem", "TimerCmdSystem", "TimeSystem"});
    }
    ~LevelEndWorld() {
        systems.Destroy();
        engine::ResetProcessState();
    }

    // The enemy set-up's part: `enemies` living enemies, the hero, and the level's GameState.
    void Start(int enemyCount) {
        hero = world.NewEntity();
        hero.Get<Player>();
        for (int i = 0; i < enemyCount; ++i) {
            enemies.push_back(world.NewEntity());
            enemies.back().Get<Enemy>();
        }
        world.NewEntity().Get<GameState>().startCountEnemies = enemyCount;
        systems.Inject(sceneData).Inject(&config).Inject(&time);
        systems.Init();
    }
    void Frame(float dt = 0.02f) {
        engine::Time::BeginFrame(dt);
        systems.Run();
    }
    static void Kill(ecs::Entity character) { character.Get<DieFlag>(); }
    void KillAll() {
        for (ecs::Entity e : enemies) Kill(e);
    }

    bool Playing() { return !world.GetFilter<ecs::Inc<GameState>>().IsEmpty(); }
    template <class T>
    int Count() {
        return world.GetFilter<ecs::Inc<T>>().GetEntitiesCount();
    }
    bool JoystickShown() const { return sceneData->joystick->gameObject()->activeSelf(); }
    bool WinShown() const { return sceneData->winScreen->activeSelf(); }
    bool FailShown() const { return sceneData->failScreen->activeSelf(); }
    int DieCameraPriority() const { return sceneData->cmPlayerDie->priority; }

    HostedScene hosted;
    engine::Scene& scene = hosted.scene;
    ecs::World world;
    ecs::Systems systems;
    SceneData* sceneData = nullptr;
    Config config;
    TimeService time;
    ecs::Entity hero;
    std::vector<ecs::Entity> enemies;
};

}  // namespace client::testing
