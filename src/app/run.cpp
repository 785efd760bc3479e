#include "app/run.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "app/registration.h"
#include "app/run_outputs.h"
#include "engine/anim/anim_module.h"
#include "engine/anim/controller_library.h"
#include "engine/audio/audio_module.h"
#include "engine/camera/camera_module.h"
#include "engine/core/frame_loop.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/fx/fx_module.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input_script.h"
#include "engine/render/graphics.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_module.h"
#include "game/data/config_library.h"
#include "game/data/sounds.h"
#include "game/startup/scene_builder.h"

namespace app {
namespace fs = std::filesystem;

fs::path DefaultContentDir() {
    std::error_code ec;
    fs::path source = fs::path(ECHO_SOURCE_DIR) / "content";
    if (fs::is_directory(source, ec)) return source;
    fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "content";
    if (!ec && fs::is_directory(beside, ec)) return beside;
    return "content";
}

namespace {
void PrintErrors(const engine::LoadErrors& errors) {
    for (const engine::LoadError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
}

std::string ClickResultText(engine::ClickResult r) {
    switch (r) {
        case engine::ClickResult::Clicked:
            return "";
        case engine::ClickResult::NotFound:
            return "no widget of that name exists";
        case engine::ClickResult::Hidden:
            return "the widget is hidden";
        case engine::ClickResult::Disabled:
            return "the widget is not interactable";
    }
    return "unknown";
}

engine::InputScriptPlayer::Targets ScriptTargets() {
    engine::InputScriptPlayer::Targets t;
    t.joystick = [](std::optional<glm::vec2> dir) {
        engine::Joystick* j = engine::UiModule::FindJoystick();
        if (!j) return false;
        if (dir)
            j->Hold(*dir);
        else
            j->ReleaseHold();
        return true;
    };
    t.click = [](std::string_view name) { return ClickResultText(engine::UiModule::Click(name)); };
    return t;
}
}  // namespace

static engine::RenderOptions GraphicsOptions(const Options& o) {
    engine::RenderOptions r;
    r.headless = o.headless;
    r.size = {o.width, o.height};
    r.debugNav = o.debugNav;
    r.screenshotPath = o.screenshot;
    r.screenshotFrame = o.frames - 1;
    // A capture run wants every frame drawn as fast as it can be.
    r.vsync = o.screenshot.empty();
    return r;
}

int Run(const Options& options) {
    if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
    std::printf("Echo Army %s\n", ECHO_VERSION);
    std::fflush(stdout);

    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    engine::Content content(options.contentDir.empty() ? DefaultContentDir() : options.contentDir, &registry);
    engine::LoadErrors errors;
    if (!content.LoadProject(errors)) {
        PrintErrors(errors);
        return 1;
    }
    if (std::string error; !engine::LoadRenderAssets(content.root(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!options.screenshot.empty() && options.frames <= 0) {
        std::fprintf(stderr, "echo-army: --screenshot needs --frames N (the frame to capture is the last)\n");
        return 2;
    }
    if (options.autoplay && !options.inputFile.empty()) {
        std::fprintf(stderr, "echo-army: --autoplay and --input both play the game: give one\n");
        return 2;
    }
    std::string first = options.scene.empty() ? content.project().firstScene() : options.scene;
    if (first.empty()) return 0;  // content without a game yet: nothing to run

    std::optional<engine::InputScriptPlayer> script;
    if (!options.inputFile.empty()) {
        engine::InputScript parsed;
        std::string error;
        if (!engine::InputScript::Load(options.inputFile, parsed, error)) {
            std::fprintf(stderr, "echo-army: %s\n", error.c_str());
            return 2;
        }
        script.emplace(std::move(parsed), ScriptTargets());
    }
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(content.project().fixedStep());

    engine::FrameLoop loop;
    client::ConfigLibrary::SetFolder(content.root());
    engine::SceneManager scenes(client::GameSceneBuilder(content), &registry);
    scenes.Attach(loop);
    engine::UiModule ui;
    ui.Attach(loop);
    engine::CameraModule cameras;
    cameras.Attach(loop);
    engine::ControllerLibrary::Global().SetFolder(content.root() / "animators");
    engine::FxModule fx;
    fx.Attach(loop);
    engine::AnimModule anims;
    anims.Attach(loop);
    engine::PhysicsSettings physicsSettings;
    if (auto error = engine::PhysicsModule::ReadSettings(content.project(), physicsSettings)) {
        std::fprintf(stderr, "echo-army: content/project.json: %s\n", error->c_str());
        return 1;
    }
    engine::PhysicsModule physics(physicsSettings);
    physics.Attach(loop);
    engine::NavBuildSettings navSettings;
    if (auto error = engine::NavModule::ReadSettings(content.project(), navSettings)) {
        std::fprintf(stderr, "echo-army: content/project.json: %s\n", error->c_str());
        return 1;
    }
    engine::NavModule nav(navSettings);
    nav.Attach(loop);
    std::string notice;
    std::unique_ptr<engine::Graphics> graphics = engine::Graphics::Start(GraphicsOptions(options), &notice);
    if (!notice.empty()) std::printf("%s\n", notice.c_str());
    graphics->Attach(loop);
    // A run without a window is a test or a tool: it has no one to hear it and opens no device.
    engine::AudioModule audio;
    if (!options.mute && !graphics->headless()) audio.Start(client::GameSounds());
    std::optional<engine::FrameStats> stats;
    if (options.stats) stats.emplace().Attach(loop);
    bool scriptFailed = false;
    if (script) {
        // Before the UI reads the frame's input (UiModule::kInputOrder).
        loop.Add(
            engine::Phase::Input, "input script",
            [&] {
                if (!script->Play(engine::Time::frameCount(), engine::Time::unscaledTime())) {
                    scriptFailed = true;
                    loop.RequestQuit();
                }
            },
            -100);
    }

    RunOutputs outputs;
    if (std::string error; !outputs.Open(options, loop, scenes, error)) {
        std::fprintf(stderr, "echo-army: %s\n", error.c_str());
        return 2;
    }
    const AutoplayPlan plan = PlanAutoplay(options, graphics->headless());
    std::optional<Autoplay> autoplay;
    if (plan.on) autoplay.emplace(plan).Attach(loop, scenes, outputs.levels());
    const std::optional<float> fixedDt = options.dt ? options.dt : plan.dt;
    if (!scenes.LoadNow(first)) return 1;
    engine::Clock clock;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        float dt = fixedDt ? *fixedDt : static_cast<float>(clock.Lap());
        loop.RunFrame(dt);
        if (stats) stats->SetDrawCalls(graphics->drawCallsLastFrame());
        if (loop.quitRequested()) break;
    }
    if (autoplay) autoplay->Finish();
    std::string reportError;
    const bool reported = outputs.Finish(scenes, reportError);
    if (!reported) std::fprintf(stderr, "echo-army: %s\n", reportError.c_str());
    if (stats) std::printf("%s\n", stats->Summary().c_str());
    if (graphics->screenshotFailed()) {
        std::fprintf(stderr, "echo-army: no screenshot was written to %s\n", options.screenshot.c_str());
        return 1;
    }
    if (scriptFailed) {
        std::fprintf(stderr, "echo-army: %s\n", script->error().c_str());
        return 1;
    }
    if (!reported) return 1;
    return scenes.failedLoads() > 0 ? 1 : 0;
}

}  // namespace app
