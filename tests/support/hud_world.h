/*
 * Builds a small scene by hand and points SceneData and CanvasView at its widgets, which are the
 * route by which systems reach them. A test adds its systems first, then Start injects the shared
 * data and initialises the schedule, and each Frame moves the clock and runs that schedule once.
 * Results are read back from the widgets or, through Count, from the world.
 */
#pragma once
// The HUD of a level for the HUD and tutorial tests: the progress bar, the clone counter, the
// level label and the tutorial popup with its three pages, the hero's view for the clone cap, and
// a schedule holding only the systems under test.
//
//   HudWorld w;
//   w.Add<UI_LevelLabelSystem>();
//   w.Start();
//   w.Frame();
#include <memory>
#include <string>

#include "ecs/ecs.h"
#include "engine/core/time.h"
#include "engine/host/process_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/components.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"
#include "game/views/hud_views.h"
#include "game/views/player_view.h"
#include "support/hosted_scene.h"

namespace client::testing {

class HudWorld {
  public:
    HudWorld() : systems(world) {
        engine::ResetProcessState();
        engine::GameObject* level = scene.CreateObject("Level");
        sceneData = level->AddComponent<SceneData>();
        canvas = level->AddComponent<CanvasView>();
        sceneData->playerView = scene.CreateObject("Hero")->AddComponent<PlayerView>();
        // The cap agrees with the "0/50" that the clone label starts with below.
        sceneData->playerView->botsCloneMaxCount = 50;

        engine::GameObject* progress = scene.CreateObject("Progress");
        sceneData->progressBarView = progress->AddComponent<UI_ProgressBarView>();
        sceneData->progressBarView->barImage = Child<engine::Image>(progress, "Fill");
        sceneData->progressBarView->percentLabel = Child<engine::Text>(progress, "Percent");
        // This and the "scene" texts are recognisable starting values, so a test can tell a widget
        // a system has written from one left alone.
        sceneData->progressBarView->barImage->fillAmount = 0.5f;  // what the scene gives it
        sceneData->progressBarView->percentLabel->text = "scene";
        sceneData->levelLabel = scene.CreateObject("LevelLabel")->AddComponent<engine::Text>();
        sceneData->levelLabel->text = "scene";

        engine::GameObject* clones = scene.CreateObject("Clones");
        canvas->botClonePopup = clones->AddComponent<UI_BotCouterView>();
        canvas->botClonePopup->worldBotsCountLabel = Child<engine::Text>(clones, "Count");
        canvas->botClonePopup->worldBotsCountLabel->text = "0/50";

        engine::GameObject* popup = scene.CreateObject("Tutorial");
        popup->SetActive(false);
        canvas->tutorial1Popup = popup->transform();
        // Pages relies on these being the popup's children 0 to 2.
        for (int i = 0; i < 3; ++i) scene.CreateObject("Page" + std::to_string(i), 0, popup->transform());
    }
    ~HudWorld() {
        // The body runs before any member is destroyed, so the systems shut down while the world
        // and the scene still exist.
        systems.Destroy();
        engine::ResetProcessState();
    }

    template <class S>
    void Add() {
        systems.Add(std::make_unique<S>());
    }
    void Start() {
        // The last two are pointers to this fixture's own members, so a test can set them before
        // Start and read them afterwards.
        systems.Inject(sceneData).Inject(canvas).Inject(&stats).Inject(&levelState);
        systems.Init();
    }
    void Frame() {
        // The step is fixed, so timing does not depend on the machine: 50 calls hand the clock one
        // second.
        engine::Time::BeginFrame(0.02f);
        systems.Run();
    }

    template <class T>
    int Count() {
        return world.GetFilter<ecs::Inc<T>>().GetEntitiesCount();
    }
    // Which of the tutorial's pages are shown, as "010".
    std::string Pages() const {
        std::string shown;
        // Reads each page's own flag, not the popup's.
        for (int i = 0; i < 3; ++i)
            shown += canvas->tutorial1Popup->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
        return shown;
    }
    std::string CloneLabel() const { return canvas->botClonePopup->worldBotsCountLabel->text; }

    // The order of these members matters: scene is bound from hosted and systems is built on
    // world. Destruction runs in reverse, so the schedule goes first, then the world, and the host
    // with its scene last.
    HostedScene hosted;
    engine::Scene& scene = hosted.scene;
    ecs::World world;
    ecs::Systems systems;
    SceneData* sceneData = nullptr;
    CanvasView* canvas = nullptr;
    WorldStats stats;
    LevelState levelState;

  private:
    template <class T>
    T* Child(engine::GameObject* parent, const std::string& name) {
        return scene.CreateObject(name, 0, parent->transform())->AddComponent<T>();
    }
};

}  // namespace client::testing
