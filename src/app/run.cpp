#include "app/run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "app/autoplay.h"
#include "app/content_watch.h"
#include "app/controls.h"
#include "app/recording.h"
#include "app/registration.h"
#include "app/replay_setup.h"
#include "app/run_outputs.h"
#include "app/stop_request.h"
#include "engine/anim/controller_library.h"
#include "engine/core/frame_stats.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/host/engine_host.h"
#include "engine/host/process_state.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/folder_hash.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/frame_driver.h"
#include "engine/platform/input_script.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/ui/joystick.h"
#include "engine/ui/notice.h"
#include "game/data/config_library.h"
#include "game/data/game_saves.h"
#include "game/data/settings.h"
#include "game/data/sounds.h"
#include "game/startup/boot_components.h"
#include "game/startup/scene_builder.h"
#include "game/startup/world_host.h"
#include "game/tools/framing_meter.h"
#include "game/tools/hint_cards.h"
#include "game/util/save_bin.h"
#include "game/util/service.h"
#include "game/views/pause_menu_view.h"

namespace app {
namespace fs = std::filesystem;

fs::path DefaultContentDir() {
    std::error_code ec;
    fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "content";
    if (!ec && fs::is_directory(beside, ec)) return beside;
    fs::path source = fs::path(ECHO_SOURCE_DIR) / "content";
    if (fs::is_directory(source, ec)) return source;
    return "content";
}

namespace {
// Not an exit status: the run goes on to its next stage.
constexpr int kGoOn = -1;

// What a run reads and checks before its engine starts.
struct Setup {
    std::string firstScene;
    std::optional<engine::InputScriptPlayer> script;
    engine::EngineSettings engine;
    // What a recording of this run says about it; the frames and the screen come as it runs.
    RecordingHeader recording;
    // Set when the script is a recording: the run plays it in a data folder of its own.
    ReplaySetup replay;
};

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
    t.joystick = [](std::optional<glm::vec2> dir) { return controls::HoldJoystick(dir); };
    t.click = [](std::string_view name) { return ClickResultText(controls::Click(name)); };
    return t;
}

engine::RenderOptions GraphicsOptions(const Options& o, bool replaying) {
    engine::RenderOptions r;
    r.headless = o.headless;
    r.size = {o.width, o.height};
    r.debugNav = o.debugNav;
    r.screenshotPath = o.screenshot;
    r.screenshotFrame = o.frames - 1;
    r.captureFolder = o.capture;
    r.captureFrom = o.captureFrom;
    r.captureEvery = o.captureEvery;
    // A capture run wants every frame drawn as fast as it can be, and a recording played in the
    // window keeps its own pace.
    r.vsync = o.screenshot.empty() && o.capture.empty() && !replaying;
    return r;
}

// A --content folder that is not there, or holds nothing, is a wrong value: 2, naming it. (The folder
// found by default is checked by the content's own load.)
int CheckContentFlag(const Options& options) {
    if (options.contentDir.empty()) return kGoOn;
    std::error_code ec;
    const char* why = nullptr;
    if (!fs::is_directory(options.contentDir, ec))
        why = "is not a folder";
    else if (fs::directory_iterator(options.contentDir, ec) == fs::directory_iterator() || ec)
        why = "is empty";
    if (!why) return kGoOn;
    std::fprintf(stderr, "echo-army: --content %s %s (it should hold project.json, scenes/, templates/)\n",
                 options.contentDir.c_str(), why);
    return 2;
}

// Held for the run: two games writing one save would take turns setting the level back.
std::unique_ptr<engine::FolderLock>& DataFolderLock() {
    static std::unique_ptr<engine::FolderLock> lock;
    return lock;
}

// The data folder is this run's alone, or the run plays without saving and says so once.
void ClaimDataFolder(const Options& options) {
    DataFolderLock().reset();
    client::SaveBin::HoldAll(std::nullopt);
    const std::string folder = engine::DataFolder::Path();
    engine::FolderLock::Attempt claim =
        engine::FolderLock::Take(folder, options.headless ? "a headless run" : "a game in a window");
    if (claim.lock) {
        DataFolderLock() = std::move(claim.lock);
        return;
    }
    if (!claim.error.empty()) {
        // A folder we cannot lock is most likely one we cannot write either; the saves will say so.
        engine::Log::Warning("Saves| " + claim.error + "; playing without a lock on the data folder");
        return;
    }
    std::fprintf(stderr, "echo-army: another game (%s) is playing on the data folder %s: this one plays without saving\n",
                 claim.holder.c_str(), folder.c_str());
    client::SaveBin::HoldAll("another game (" + claim.holder + ") is playing on the data folder");
    engine::Notice::Show("Your progress is not being saved", "another game is playing on this data folder");
}

// The player's data folder, made now: a run that cannot keep the player's progress says why before
// anything plays. 1 when it cannot be made.
int PrepareDataFolder(const Options& options) {
    try {
        if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
        client::SaveBin::CheckFolder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "echo-army: the data folder cannot be used: %s\n", e.what());
        return 1;
    }
    return kGoOn;
}

// The project settings and the renderer's data: 1 when they cannot be read.
int LoadContent(engine::Content& content) {
    engine::LoadErrors errors;
    if (!content.LoadProject(errors)) {
        for (const engine::LoadError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    if (std::string error; !engine::LoadRenderAssets(content.root(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return kGoOn;
}

// A recording's header, checked against this game and content; its settings go into `options`.
int ReadRecording(const engine::InputScript& script, Options& options, Setup& setup) {
    if (script.header().empty()) {
        if (!options.replay) return kGoOn;
        // Without its header there is no pace, seed or level to replay it at: it would play in real
        // time for ever.
        std::fprintf(stderr, "echo-army replay: %s is not a recording; play it with --input\n", script.file().c_str());
        return 2;
    }
    RecordingHeader played;
    std::string error;
    if (!ReadRecordingHeader(script.header(), script.file(), played, error)) {
        std::fprintf(stderr, "echo-army: %s\n", error.c_str());
        return 2;
    }
    if (const int status = setup.replay.Apply(played, script.file(), setup.recording.content, options);
        status)
        return status;
    // Its own data folder, made now as the player's was.
    return PrepareDataFolder(options);
}

// The first scene, the input script and the engine's settings: 2 for a wrong flag or a broken
// script, 1 for content without a first scene, settings the engine cannot take or a recording of
// other content.
int ReadSetup(Options& options, const engine::Content& content, Setup& setup) {
    if (!options.screenshot.empty() && options.frames <= 0) {
        std::fprintf(stderr, "echo-army: --screenshot needs --frames N (the frame to capture is the last)\n");
        return 2;
    }
    if (options.autoplay && !options.inputFile.empty()) {
        std::fprintf(stderr, "echo-army: --autoplay and --input both play the game: give one\n");
        return 2;
    }
    try {
        setup.recording.content = engine::HashFolder(content.root().string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "echo-army: %s\n", e.what());
        return 1;
    }
    if (!options.inputFile.empty()) {
        engine::InputScript parsed;
        std::string error;
        if (!engine::InputScript::Load(options.inputFile, parsed, error)) {
            std::fprintf(stderr, "echo-army: %s\n", error.c_str());
            return 2;
        }
        if (const int status = ReadRecording(parsed, options, setup); status != kGoOn) return status;
        setup.script.emplace(std::move(parsed), ScriptTargets());
    }
    setup.firstScene = options.scene.empty() ? content.project().firstScene() : options.scene;
    if (setup.firstScene.empty()) {
        std::fprintf(stderr,
                     "echo-army: %s names no firstScene: there is nothing to play (or pass --scene NAME)\n",
                     (content.root() / "project.json").c_str());
        return 1;
    }
    if (auto error = engine::EngineHost::ReadSettings(content.project(), setup.engine)) {
        std::fprintf(stderr, "echo-army: content/project.json: %s\n", error->c_str());
        return 1;
    }
    return kGoOn;
}

// The seed, the process-wide state (engine/host/process_state.h), and the folders that the engine
// and the game read on demand.
void ResetRunState(const Options& options, const engine::Content& content) {
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::ResetProcessState();
    engine::Time::SetFixedDeltaTime(content.project().fixedStep());
    client::ConfigLibrary::SetFolder(content.root());
    engine::ControllerLibrary::Global().SetFolder(content.root() / "animators");
}

// The engine of a run with the run's own hooks: the window, the sound, --stats, the input script,
// the outputs (--trace, --report) and autoplay.
class Session {
  public:
    Session(const Options& options, engine::Content& content, engine::BehaviourRegistry& registry,
            Setup& setup)
        : options_(options),
          content_(content),
          setup_(setup),
          host_(client::GameSceneBuilder(content), &registry, setup.engine) {}

    ~Session() { client::WorldHost::SetPassErrorHandler({}); }

    // Everything on the loop before the first frame; false, with a message, when an output cannot be
    // opened.
    bool Start(std::string& error) {
        std::string notice;
        replaying_ = setup_.script && setup_.script->hasDeltas();
        host_.StartGraphics(GraphicsOptions(options_, replaying_), &notice);
        if (!notice.empty()) engine::Log::Warning(notice);
        // A run without a window is a test or a tool: it has no one to hear it and opens no device.
        if (!options_.mute && !host_.graphics()->headless()) host_.audio().Start(client::GameSounds(), &client::GameMusic());
        if (options_.stats) stats_.emplace().Attach(host_.loop());
        if (options_.framing) AttachFramingMeter();
        AttachPlayerAids();
        StartRecording();
        if (setup_.script) {
            // Before the UI reads the frame's input (UiModule::kInputOrder).
            host_.loop().Add(
                engine::Phase::Input, "input script",
                [this] {
                    if (!setup_.script->Play(engine::Time::frameCount(), engine::Time::unscaledTime())) {
                        scriptFailed_ = true;
                        host_.loop().RequestQuit();
                    }
                },
                -100);
        }
        if (!outputs_.Open(options_, host_.loop(), host_.scenes(), error)) return false;
        const AutoplayPlan plan = PlanAutoplay(options_, host_.graphics()->headless());
        if (plan.on) autoplay_.emplace(plan).Attach(host_.loop(), host_.scenes(), outputs_.levels());
        if (options_.watch)
            watch_.emplace(content_, client::GameSceneBuilder(content_)).Attach(host_.loop(), host_.scenes());
        fixedDt_ = options_.dt ? options_.dt : plan.dt;
        // A recording in the window keeps to its own pace (Pace).
        framePeriod_ = replaying_ ? 0 : FramePeriod(plan);
        return true;
    }

    // The first scene; false when it cannot load. Frames follow through Step().
    bool Begin() {
        // Started by name, a scene is reached as the player would reach it: with the progress the
        // first scene would have registered, so that a level scene plays its level.
        if (!options_.scene.empty()) client::InitServices::InitSaves();
        if (!host_.scenes().LoadNow(setup_.firstScene)) return false;
        clock_.emplace();
        return true;
    }

    // One frame; false once the run is over: --frames played, a quit or a stop signal.
    bool Step() {
        if (options_.frames >= 0 && frame_ >= options_.frames) return false;
        const double elapsed = clock_->Lap();
        std::optional<float> dt = setup_.script ? setup_.script->FrameDelta(frame_) : std::nullopt;
        if (dt && !host_.graphics()->headless()) Pace(*dt, elapsed, *clock_);
        if (!dt) dt = fixedDt_;
        host_.RunFrame(dt ? *dt : MeasuredDelta(elapsed));
        ++frame_;
        if (stats_) stats_->SetDrawCalls(host_.graphics()->drawCallsLastFrame());
        if (StopSignal()) {
            OnStopSignal();
            return false;
        }
        return !host_.loop().quitRequested();
    }

    std::string ReportText() { return outputs_.ReportText(host_.scenes()); }

    // Seconds each frame is held to (FramePeriod).
    double framePeriod() const { return framePeriod_; }

    // Writes the report and the recording and says what went wrong; the exit status.
    int Finish() {
        if (autoplay_) autoplay_->Finish();
        std::vector<std::string> outputErrors;
        const bool reported = outputs_.Finish(host_.scenes(), outputErrors);
        for (const std::string& e : outputErrors) std::fprintf(stderr, "echo-army: %s\n", e.c_str());
        std::string recordError;
        const bool recorded = options_.record.empty() || recorder_->Write(options_.record, recordError);
        if (!recorded) std::fprintf(stderr, "echo-army: %s\n", recordError.c_str());
        if (stats_) std::printf("%s\n", stats_->Summary().c_str());
        if (framing_) std::printf("%s\n", framing_->Summary(engine::Input::screenSize()).c_str());
        // Every cause is told: a failed script event is why a screenshot is missing.
        if (scriptFailed_) std::fprintf(stderr, "echo-army: %s\n", setup_.script->error().c_str());
        const bool noScreenshot = host_.graphics()->screenshotFailed() && !StopSignal();
        if (noScreenshot)
            std::fprintf(stderr, "echo-army: no screenshot was written to %s\n", options_.screenshot.c_str());
        const client::MissedSave* missed = client::Service<client::MissedSave>::Get();
        if (missed)
            std::fprintf(stderr, "echo-army: progress from level %d on was not saved: %s\n", missed->level,
                         missed->reason.c_str());
        if (StopSignal()) return StopExitStatus();
        if (scriptFailed_ || noScreenshot || !reported || !recorded || missed) return 1;
        return host_.scenes().failedLoads() > 0 ? 1 : 0;
    }

  private:
    // The player's settings, the hint cards after each played pass, and the pause a window that loses
    // its focus asks for (by clicking the pause button, as the player would, so that a recording of
    // the session pauses where it did).
    void AttachPlayerAids() {
        client::ApplySettings(client::Settings::Current());
        host_.loop().Add(
            engine::Phase::Update, "hint cards", [this] { hints_.Look(host_.scenes().scene()); }, 10);
        host_.loop().Add(
            engine::Phase::Input, "pause on focus loss",
            [] {
                if (engine::Input::focusLostThisFrame() &&
                    engine::UiModule::Clickable(client::UI_PauseMenuView::kPauseButton) ==
                        engine::ClickResult::Clicked)
                    controls::Click(client::UI_PauseMenuView::kPauseButton);
            },
            0);
    }

    // After the camera brain has placed the camera, before the frame is drawn.
    void AttachFramingMeter() {
        framing_.emplace();
        host_.loop().Add(
            engine::Phase::Render, "framing meter",
            [this] { framing_->Sample(host_.scenes().scene(), engine::Input::screenSize()); }, 50);
    }

    // Every session keeps its last minute of input for an error replay; --record keeps it all.
    void StartRecording() {
        RecordingHeader header = setup_.recording;
        header.version = ECHO_VERSION;
        header.seed = options_.seed;
        header.scene = options_.scene;
        header.save = SavedLevel();
        header.screen = engine::Input::screenSize();
        recorder_.emplace(std::move(header), !options_.record.empty());
        recorder_->Attach(host_.loop());
        // A replay is the reproduction already, and its data folder goes when it ends.
        if (replayingRecording()) return;
        client::WorldHost::SetPassErrorHandler(
            [this](const std::string&) { return WriteErrorReplay(*recorder_); });
    }

    bool replayingRecording() const { return setup_.script && !setup_.script->script().header().empty(); }

    void OnStopSignal() {
        if (host_.graphics()->headless() || replayingRecording()) return;
        std::fprintf(stderr, "echo-army: stopped by a signal; %s\n", WriteErrorReplay(*recorder_).c_str());
    }

    // In the window a recording's frames start when their time comes (at --speed), so that it
    // plays as it was played; a frame that comes late is not made up by a rush of them.
    void Pace(float dt, double elapsed, engine::Clock& clock) {
        wallTime_ += elapsed;
        if (pacedTime_ > wallTime_) {
            std::this_thread::sleep_for(std::chrono::duration<double>(pacedTime_ - wallTime_));
            wallTime_ += clock.Lap();
        }
        pacedTime_ = std::max(pacedTime_, wallTime_ - kMostBehind) + dt / static_cast<double>(options_.speed);
    }

    static constexpr double kMostBehind = 0.25;  // seconds

    // A hitch counts as the longest frame the game plays, its unscaled time too: the recording keeps
    // the delta played, which a replay is given back as it stands.
    static float MeasuredDelta(double elapsed) {
        return static_cast<float>(std::min(elapsed, static_cast<double>(engine::Time::maximumDeltaTime())));
    }

    // Seconds a frame is held to: a window whose presenting does not wait for the display keeps to the
    // display's rate; a headless run that nothing ends keeps to real time (its step, else 60 frames a
    // second). 0 runs free.
    double FramePeriod(const AutoplayPlan& plan) {
        if (!host_.graphics()->headless()) {
            const int cap = host_.graphics()->frameCap();
            if (cap <= 0) return 0;
            engine::Log::Info("Render| no vsync; frames are held to " + std::to_string(cap) + " per second");
            return 1.0 / cap;
        }
        if (!plan.realTime) return 0;
        return fixedDt_ ? *fixedDt_ : 1.0 / 60;
    }

    const Options& options_;
    engine::Content& content_;
    Setup& setup_;
    // Before the engine, so that the trace still follows the world while the scene is torn down
    // (trigger leaves then reach the eyes' views, which add events).
    RunOutputs outputs_;
    std::optional<InputRecorder> recorder_;
    engine::EngineHost host_;
    std::optional<engine::FrameStats> stats_;
    std::optional<Autoplay> autoplay_;
    std::optional<ContentWatch> watch_;
    std::optional<client::FramingMeter> framing_;
    client::HintCards hints_;
    std::optional<float> fixedDt_;        // --dt, or the step autoplay needs
    double framePeriod_ = 0;              // FramePeriod()
    std::optional<engine::Clock> clock_;  // from the first scene's load
    int frame_ = 0;                       // frames played
    bool replaying_ = false;              // the script gives the frames' deltas
    double wallTime_ = 0, pacedTime_ = 0;  // seconds since the first paced frame, on the wall and due
    bool scriptFailed_ = false;
};

// What a run's frames use. The frames may outlive Run() (in the browser the page calls them), so it
// lives on the heap, owned by them. The session goes first, as it was made last.
struct RunParts {
    Options options;
    std::optional<engine::Content> content;
    Setup setup;
    std::optional<Session> session;
    ~RunParts();
};

// The run whose frames are playing (one at a time).
RunParts* g_playing = nullptr;

RunParts::~RunParts() {
    if (g_playing == this) g_playing = nullptr;
}
}  // namespace

int Run(const Options& given) {
    auto parts = std::make_shared<RunParts>();
    Options& options = parts->options;
    options = given;
    std::printf("Echo Army %s\n", ECHO_VERSION);
    std::fflush(stdout);
    if (const int status = CheckContentFlag(options); status != kGoOn) return status;
    if (const int status = PrepareDataFolder(options); status != kGoOn) return status;
    InstallStopSignals();

    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    engine::Content& content = parts->content.emplace(
        options.contentDir.empty() ? DefaultContentDir() : options.contentDir, &registry);
    if (const int status = LoadContent(content); status != kGoOn) return status;
    Setup& setup = parts->setup;
    if (const int status = ReadSetup(options, content, setup); status != kGoOn) return status;
    // The folder is final now: a recording plays in one of its own.
    ClaimDataFolder(options);

    ResetRunState(options, content);
    Session& session = parts->session.emplace(options, content, registry, setup);
    if (std::string error; !session.Start(error)) {
        std::fprintf(stderr, "echo-army: %s\n", error.c_str());
        return 2;
    }
    if (!session.Begin()) return 1;
    g_playing = parts.get();
    const double period = session.framePeriod();
    return engine::DriveFrames([parts] { return parts->session->Step(); },
                               [parts] { return parts->session->Finish(); }, period);
}

std::string CurrentReport() {
    return g_playing && g_playing->session ? g_playing->session->ReportText() : "";
}

}  // namespace app
