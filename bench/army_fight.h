#pragma once
// The army in a fight, for army_bench: a copy of the game's content with the bench's own scene
// "army_fight" (the hero, 30 enemies of every kind: melee grunts, straight and homing shooters,
// attack-fly brutes), run headless on an engine host, with 50 clones set down between the hero and
// the enemies and the joystick let go, so that the army fights. Everyone's health is raised out of
// reach once the clones are in, so the fight stays at its height for as long as a benchmark runs:
// melee blows, bullets flying and hitting, damage and invulnerability, health bars.
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/anim/controller_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/components.h"
#include "game/data/config_library.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"
#include "game/startup/ecs_startup.h"
#include "game/util/service.h"
#include "game/views/player_view.h"

namespace bench {

class ArmyFight {
  public:
    static constexpr int kClones = 50;
    static constexpr float kDt = 0.02f;

    explicit ArmyFight(engine::BehaviourRegistry& registry) : content_(GameContentWithBenchScenes(), &registry) {
        error_ = Start(registry);
    }
    ~ArmyFight() {
        client::Service<client::GameSaves>::Set(nullptr);
        engine::Log::SetMinLevel(engine::LogLevel::Info);
    }
    ArmyFight(const ArmyFight&) = delete;
    ArmyFight& operator=(const ArmyFight&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    engine::EngineHost& host() { return *host_; }

    // Engine and game, one frame.
    void Frame() { host_->RunFrame(kDt); }
    // The game's schedule alone, as the level's EcsStartup runs it.
    void Pass() {
        engine::Time::BeginFrame(kDt);
        startup_->systems()->Run();
    }

    template <class... Inc>
    int Count() {
        return startup_->world()->GetFilter<ecs::Inc<Inc...>>().GetEntitiesCount();
    }

  private:
    // The scene loaded and the fight under way, or what stopped it.
    std::string Start(engine::BehaviourRegistry& registry) {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        engine::Random::Seed(7);
        engine::Time::Reset();
        engine::LoadErrors errors;
        if (!content_.LoadProject(errors)) return errors.front().ToString();
        engine::Time::SetFixedDeltaTime(content_.project().fixedStep());
        if (std::string e; !engine::LoadRenderAssets(content_.root(), &e)) return e;
        engine::ControllerLibrary::Global().SetFolder(content_.root() / "animators");
        client::ConfigLibrary::SetFolder(content_.root());
        client::Service<client::GameSaves>::Set(std::make_unique<client::GameSaves>());
        client::Service<client::GameSaves>::Get()->levelState.emplace();

        engine::EngineSettings settings;
        if (auto e = engine::EngineHost::ReadSettings(content_.project(), settings)) return *e;
        host_ = std::make_unique<engine::EngineHost>(content_.SceneBuilder(), &registry, settings);
        if (!host_->scenes().LoadNow("army_fight")) return "army_fight did not load";
        host_->RunFrame(kDt);  // scene start: the world and the hero
        startup_ = engine::Scene::Current()->FindObjectOfType<client::EcsStartup>();
        if (!startup_ || !startup_->world()) return "army_fight has no running EcsStartup";

        engine::Scene::Current()->FindObjectOfType<client::SceneData>()->playerView->botsCloneMaxCount = kClones;
        // Five rows of ten a few metres short of the enemies' front, inside their sight.
        for (int i = 0; i < kClones; ++i)
            startup_->world()->NewEntity().Get<client::BotClone_Spawn_Cmd>().position = {
                (static_cast<float>(i % 10) - 4.5f) * 1.2f, 0, 7.0f + static_cast<float>(i / 10) * 1.2f};
        host_->RunFrame(kDt);  // the clones join
        auto& fighters = startup_->world()->GetFilter<ecs::Inc<client::Character>>();
        for (int i : fighters) {
            client::Character& c = fighters.Get1(i);
            c.health = c.maxHealth = std::numeric_limits<int>::max() / 2;
        }
        // They close in, strike and shoot; bullets reach their lifetime; pools and lists grow.
        for (int i = 0; i < 600; ++i) Frame();
        return {};
    }

    // The content first, so that its templates outlive the scene made from them.
    engine::Content content_;
    std::unique_ptr<engine::EngineHost> host_;
    client::EcsStartup* startup_ = nullptr;
    std::string error_;
};

}  // namespace bench
