#pragma once
// A small level around the hero for the gameplay tests: the hero's object with his views, animator,
// eye and spawn ring, the joystick, the HUD clone counter, the services, and a schedule holding only
// the systems under test, driven frame by frame with a fixed delta, on the scene of an engine host.
// The clone template comes from a small content folder written for the test.
//
//   HeroWorld w;
//   w.systems.Add(std::make_unique<PlayerInitSystem>());
//   w.Start();
//   w.joystick->Hold({0, 1});
//   w.Frame(0.25f);
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ecs/ecs.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/host/process_state.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/character_view.h"
#include "game/views/hud_views.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"
#include "support/systems_under_test.h"

namespace client::testing {

// The clone template of the tests: a CharacterView with 7 health and its eye on a child.
inline constexpr const char* kCloneTemplate = R"({
  "name": "test_clone",
  "behaviours": [
    {"type": "CharacterView", "health": 7, "defaultDamage": 3},
    {"type": "PlayerCloneView", "botEye": {"ref": "test_clone/Eye"},
     "destinationStopDistance": 1.5, "destinationStopDistanceIfNoWay": 5.5}
  ],
  "children": [{"name": "Eye", "behaviours": [{"type": "BotEyeAreaView"}]}]
})";

class HeroWorld : public SystemsUnderTest {
  public:
    explicit HeroWorld(int spawnPoints = 8) {
        engine::ResetProcessState();
        engine::Time::SetMaximumDeltaTime(1.0f);
        engine::Random::Seed(1);
        engine::ControllerLibrary::Global().SetFolder(std::filesystem::path(ECHO_SOURCE_DIR) / "content" /
                                                      "animators");
        WriteContent();

        engine::GameObject* heroObject = scene.CreateObject("Hero");
        engine::Animator animator;  // its controller is read when it wakes
        animator.controller = "hero";
        heroAnimator = heroObject->AddComponent<engine::Animator>(animator);
        heroCharacter = heroObject->AddComponent<CharacterView>();
        heroCharacter->animator = heroAnimator;
        heroCharacter->health = 9;
        hero = heroObject->AddComponent<PlayerView>();
        hero->animator = heroAnimator;
        hero->eyeArea = scene.CreateObject("Eye", 0, heroObject->transform())->AddComponent<BotEyeAreaView>();
        hero->placeThrowItem = scene.CreateObject("Throw", 0, heroObject->transform())->transform();
        hero->fillStartPartilces = scene.CreateObject("FillStart", 0, heroObject->transform());
        hero->fillMaxPartilces = scene.CreateObject("FillMax", 0, heroObject->transform());
        hero->fillStopPartilces = scene.CreateObject("FillStop", 0, heroObject->transform());
        hero->fillStopPartilces->SetActive(false);
        engine::Transform* ring = scene.CreateObject("Ring", 0, heroObject->transform())->transform();
        for (int i = 0; i < spawnPoints; ++i)
            scene.CreateObject(std::string("P").append(std::to_string(i)), 0, ring)
                ->transform()
                ->SetLocalPosition(SpawnPoint(i));
        hero->cloneSpawnPoints = ring;
        engine::LoadErrors errors;
        hero->playerClonePrefab = content->GetTemplate("test_clone", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().ToString());

        joystick = scene.CreateObject("Joystick")->AddComponent<engine::Joystick>();

        engine::GameObject* counterObject = scene.CreateObject("BotCounter");
        counter = counterObject->AddComponent<UI_BotCouterView>();
        counter->barImage =
            scene.CreateObject("Bar", 0, counterObject->transform())->AddComponent<engine::Image>();
        counter->backImage =
            scene.CreateObject("Back", 0, counterObject->transform())->AddComponent<engine::Image>();
        counter->barImage->fillAmount = 0.5f;  // as the scene gives it, until the first SetFilled

        engine::GameObject* level = scene.CreateObject("Level");
        sceneData = level->AddComponent<SceneData>();
        sceneData->joystick = joystick;
        sceneData->playerView = hero;
        canvas = level->AddComponent<CanvasView>();
        canvas->botClonePopup = counter;
    }
    ~HeroWorld() {
        systems.Destroy();
        engine::ResetProcessState();
    }

    // Spawn point i of the ring, relative to the hero.
    static glm::vec3 SpawnPoint(int i) { return {static_cast<float>(i) + 1.0f, 0.0f, 2.0f}; }

    // Injects what a level scene injects and runs the init steps.
    void Start() {
        systems.Inject(&cameraService).Inject(&stats).Inject(&gameService).Inject(sceneData).Inject(canvas);
        systems.Init();
    }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        systems.Run();
        engine::Input::BeginFrame();  // key presses last one frame
    }

    ecs::Entity HeroEntity() const { return hero->ecsEntity; }
    Player& HeroPlayer() const { return HeroEntity().Get<Player>(); }
    int LiveClones() {
        return world.GetFilter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>>().GetEntitiesCount();
    }
    // A trigger stays set until an animator plays; read it and clear it.
    bool TakeTrigger(const char* name) {
        const bool set = heroAnimator->GetBool(name);
        heroAnimator->ResetTrigger(name);
        return set;
    }

    WorldStats stats;
    GameService gameService;
    PlayerCameraService cameraService;

    CanvasView* canvas = nullptr;
    PlayerView* hero = nullptr;
    CharacterView* heroCharacter = nullptr;
    engine::Animator* heroAnimator = nullptr;
    engine::Joystick* joystick = nullptr;
    UI_BotCouterView* counter = nullptr;

  private:
    void WriteContent() {
        const std::filesystem::path root = contentDir_.path();
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates" / "test_clone.json") << kCloneTemplate;
        content = std::make_unique<engine::Content>(root, &GameRegistry());
    }
};

}  // namespace client::testing
