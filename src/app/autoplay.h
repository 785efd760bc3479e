#pragma once
// --autoplay: the pilot (game/tools/pilot.h) plays the game through a player's input: it holds and
// lets go of the on-screen joystick, taps HUD buttons by their widget names and presses key O, from
// the loop's input phase, before the UI reads the frame's input. With a window it is a demo; without
// one it plays on a fixed step as fast as it can. Either way it prints one line per level as the
// level ends and a summary when the run ends.
//
//   AutoplayPlan plan = PlanAutoplay(options, graphics.headless());
//   Autoplay autoplay(plan);  autoplay.Attach(loop, scenes, outputs.levels());
//   ... frames ...            autoplay.Finish();
#include <optional>

#include "app/options.h"
#include "engine/core/frame_loop.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"
#include "game/tools/pilot.h"
#include "game/tools/pilot_situation.h"
#include "game/tools/run_report.h"

namespace app {

struct AutoplayPlan {
    bool on = false;
    // A headless run that nothing ends (no --frames, no autoplay to stop it) is held to real time,
    // unless --fast: it is watched through its outputs or stopped by a signal, not raced through.
    bool realTime = false;
    std::optional<float> dt;      // the frame step it needs when the run gives none
    bool stopsItself = false;     // the run has no --frames: the pilot ends it at its goal
    double gameSecondsLimit = 0;  // with stopsItself: it stops after this much game time at most
    int levelsLimit = 0;          // it stops once this many level scenes have ended (--levels)
};

// How a run is played, and the one place that decides how a headless run without --frames goes:
// --autoplay, or a run without a window, without --frames and without an input script, which nobody
// could play otherwise. Such a run plays the tutorial and one pass through the levels (or 15 minutes
// of game time, if that comes first) on a fixed step of 0.02 s, as fast as it can. A headless run
// without --frames that does not autoplay (one with --input) runs until stopped, in real time unless
// --fast.
AutoplayPlan PlanAutoplay(const Options& options, bool headless);

class Autoplay {
  public:
    explicit Autoplay(AutoplayPlan plan) : plan_(plan) {}

    void Attach(engine::FrameLoop& loop, const engine::SceneManager& scenes, const client::RunLevels& levels);
    // The lines of the levels not printed yet, then the summary.
    void Finish();

  private:
    void PlayFrame();
    void PrintFinishedLevels(bool all);
    bool ReachedGoal() const;

    AutoplayPlan plan_;
    engine::FrameLoop* loop_ = nullptr;
    const engine::SceneManager* scenes_ = nullptr;
    const client::RunLevels* levels_ = nullptr;
    client::Pilot pilot_;
    client::PilotSituation situation_;  // read anew each frame into the same lists
    // Open from the pilot's turn until the UI has read the frame's input.
    std::optional<engine::UiModule::Batch> oneLayout_;
    int levelScenes_ = 0;
    int nextTaps_ = 0;
    std::size_t printed_ = 0;
    long long frames_ = 0;
    double wallSeconds_ = 0;
    engine::Clock clock_;
};

}  // namespace app
