#include "app/autoplay.h"

#include <cstdio>

#include "app/controls.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/ui_module.h"
#include "game/tools/pilot_situation.h"
#include "game/views/pause_menu_view.h"

namespace app {
namespace {

constexpr float kHeadlessStep = 0.02f;
constexpr double kHeadlessMinutes = 15;

bool Shows(const char* widget) {
    return engine::UiModule::Clickable(widget) == engine::ClickResult::Clicked;
}

// The hands: the same calls an input script makes, and a key press as the platform makes one.
void Apply(const client::PilotInput& in) {
    controls::HoldJoystick(in.joystick);
    if (!in.click.empty()) controls::Click(in.click);
    if (in.pressAttackFlyKey) {
        engine::Input::PressKey(engine::Key::O);
        engine::Input::ReleaseKey(engine::Key::O);
    }
}

void PrintLevel(const client::LevelRecord& r) {
    std::printf("level %s: %s, %.1f s, clones at most %d, enemies left %d\n", r.scene.c_str(),
                r.result.c_str(), r.time, r.clonesMax, r.enemiesLeft);
}

}  // namespace

AutoplayPlan PlanAutoplay(const Options& options, bool headless) {
    AutoplayPlan plan;
    const bool unattended = headless && options.frames < 0 && options.inputFile.empty();
    plan.on = options.autoplay || unattended;
    if (!plan.on) {
        plan.realTime = headless && options.frames < 0 && !options.fast;
        return plan;
    }
    if (headless && !options.dt) plan.dt = kHeadlessStep;
    plan.stopsItself = headless && options.frames < 0;
    plan.levelsLimit = options.levels;
    if (plan.stopsItself) plan.gameSecondsLimit = kHeadlessMinutes * 60;
    return plan;
}

void Autoplay::Attach(engine::FrameLoop& loop, const engine::SceneManager& scenes,
                      const client::RunLevels& levels) {
    loop_ = &loop;
    scenes_ = &scenes;
    levels_ = &levels;
    // Where an input script plays: before the UI reads the frame's input (UiModule::kInputOrder).
    loop.Add(
        engine::Phase::Input, "autoplay", [this] { PlayFrame(); }, -100);
    // The hands change no widget, so the UI's own input step takes the layout the pilot looked at
    // instead of gathering every canvas a second time.
    loop.Add(
        engine::Phase::Input, "autoplay layout", [this] { oneLayout_.reset(); },
        engine::UiModule::kInputOrder + 1);
    // After the run's outputs have looked at the level of this frame.
    loop.Add(engine::Phase::EndOfFrame, "autoplay levels", [this] {
        ++frames_;
        PrintFinishedLevels(false);
        if (ReachedGoal()) loop_->RequestQuit();
    });
    clock_ = engine::Clock();
}

void Autoplay::PlayFrame() {
    oneLayout_.emplace();  // the questions and the hands change no widget
    // A paused game (its window lost the focus) is played on before anything else.
    if (Shows(client::UI_PauseMenuView::kResumeButton)) {
        controls::Click(client::UI_PauseMenuView::kResumeButton);
        return;
    }
    client::PilotSituation& s = situation_;
    client::ReadPilotSituation(scenes_->scene(), s);
    if (s.levelScenes > 0) levelScenes_ = s.levelScenes;
    s.superBlowReady = Shows("super_blow");
    s.nextShown = Shows("win.next");
    s.retryShown = Shows("fail.try_again");
    const client::PilotInput in = pilot_.Decide(s, engine::Time::deltaTime());
    if (in.click == "win.next") ++nextTaps_;
    Apply(in);
}

// A level's line is printed once the next one has begun (or at the end of the run).
void Autoplay::PrintFinishedLevels(bool all) {
    const auto& records = levels_->levels();
    while (printed_ < records.size() && (all || printed_ + 1 < records.size()))
        PrintLevel(records[printed_++]);
    std::fflush(stdout);
}

// As many levels ended as asked; or the tutorial and a pass through the levels won, each with its "win.next" tapped so that the save
// holds the progress; or the time is up.
bool Autoplay::ReachedGoal() const {
    if (plan_.levelsLimit > 0) {
        int ended = 0;
        for (const client::LevelRecord& r : levels_->levels()) ended += r.result != "playing";
        if (ended >= plan_.levelsLimit) return true;
    }
    if (!plan_.stopsItself) return false;
    if (levelScenes_ > 0 && nextTaps_ >= levelScenes_ + 1) return true;
    return plan_.gameSecondsLimit > 0 && engine::Time::time() >= plan_.gameSecondsLimit;
}

void Autoplay::Finish() {
    wallSeconds_ = clock_.Lap();
    PrintFinishedLevels(true);
    int won = 0, failed = 0;
    for (const client::LevelRecord& r : levels_->levels()) {
        won += r.result == "won";
        failed += r.result == "failed";
    }
    const client::PilotBlowStats& blows = pilot_.blowStats();
    std::printf("autoplay: %d super blows, %d kills by them (%.1f a blow)\n", blows.blows, blows.kills,
                blows.blows > 0 ? static_cast<double>(blows.kills) / blows.blows : 0.0);
    const double game = engine::Time::time();
    const double wall = wallSeconds_ > 0 ? wallSeconds_ : 1e-9;
    std::printf(
        "autoplay: %zu levels played, %d won, %d failed, in %.1f s of game time; %lld frames in %.1f s "
        "(%.0f frames/s, %.1fx real time)\n",
        levels_->levels().size(), won, failed, game, frames_, wallSeconds_,
        static_cast<double>(frames_) / wall, game / wall);
    std::fflush(stdout);
}

}  // namespace app
