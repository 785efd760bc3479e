#pragma once
// What the game's benchmarks share: the behaviour registry of the whole game, made once, and a
// watcher that sums the time spent inside the level schedule's passes, and the game's content with
// the benchmarks' own scenes beside its levels.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/controller_library.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/render/render_assets.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"
#include "game/data/config_library.h"
#include "game/startup/game_registration.h"
#include "game/startup/world_host.h"

namespace bench {

inline engine::BehaviourRegistry& GameRegistry() {
    static engine::BehaviourRegistry* r = [] {
        auto* registry = new engine::BehaviourRegistry();
        engine::EngineHost::Register(*registry);
        client::RegisterGame(*registry);
        return registry;
    }();
    return *r;
}

// The game's content with the scenes of bench/content/scenes (army_fight, the big stress fields) and
// the tests' island as "army_island" beside its levels, in a folder of this process's own (so
// benchmarks of other checkouts never share it).
inline const std::filesystem::path& GameContentWithBenchScenes() {
    namespace fs = std::filesystem;
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("echo_army_bench_" + std::to_string(getpid()));
        Folder() {
            fs::remove_all(path);
            fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", path, fs::copy_options::recursive);
            for (const auto& e : fs::directory_iterator(fs::path(ECHO_SOURCE_DIR) / "bench/content/scenes"))
                fs::copy_file(e.path(), path / "scenes" / e.path().filename());
            // the island of the game's tests: flat ground for a crowd, six enemies
            fs::copy_file(fs::path(ECHO_SOURCE_DIR) / "tests/fixtures/scenes/island_fight.json",
                          path / "scenes/army_island.json");
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The game's content and the engine's modules through the host, headless, as the game's run builds them.
class HeadlessEngine {
  public:
    explicit HeadlessEngine(const std::filesystem::path& content) : content_(content, &GameRegistry()) {}

    bool Start(std::string& error) {
        engine::LoadErrors errors;
        if (!content_.LoadProject(errors)) {
            error = errors.front().ToString();
            return false;
        }
        engine::Time::SetFixedDeltaTime(content_.project().fixedStep());
        if (!engine::LoadRenderAssets(content_.root(), &error)) return false;
        engine::ControllerLibrary::Global().SetFolder(content_.root() / "animators");
        client::ConfigLibrary::SetFolder(content_.root());
        engine::EngineSettings settings;
        if (auto e = engine::EngineHost::ReadSettings(content_.project(), settings)) {
            error = *e;
            return false;
        }
        host_ = std::make_unique<engine::EngineHost>(content_.SceneBuilder(), &GameRegistry(), settings);
        return true;
    }
    engine::FrameLoop& loop() { return host_->loop(); }
    engine::SceneManager& scenes() { return host_->scenes(); }

  private:
    // The content first, so that its templates outlive the scene made from them.
    engine::Content content_;
    std::unique_ptr<engine::EngineHost> host_;
};

class PassClock : public client::WorldHostWatcher {
  public:
    void OnWorldCreated(client::WorldHost&) override {}
    void OnInitBegin(client::WorldHost&) override {}
    void OnPassBegin(client::WorldHost&) override { begin_ = std::chrono::steady_clock::now(); }
    void OnPassEnd(client::WorldHost&) override {
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
        ++passes;
    }
    void OnWorldDestroying(client::WorldHost&) override {}

    double total = 0;
    long passes = 0;

  private:
    std::chrono::steady_clock::time_point begin_;
};

}  // namespace bench
