#pragma once
// Frame time, read anywhere: Time::deltaTime() is the scaled delta of the current frame (the real
// elapsed time, capped at maximumDeltaTime(), times timeScale()); unscaledDeltaTime() ignores the time
// scale; smoothDeltaTime() is a smoothed scaled delta. The frame loop calls BeginFrame once per frame;
// tests drive it directly and call Reset() between cases.
namespace engine {

class Time {
  public:
    // The longest frame the game plays as it is. A measured frame that took longer counts as this
    // long; a delta given by a script or a flag is never longer (they are refused beyond it), so
    // that a delta given is always the delta played.
    static constexpr float kDefaultMaximumDelta = 1.0f / 3.0f;
    static constexpr const char* kDefaultMaximumDeltaText = "1/3";

    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    // Scaled and unscaled seconds since the run started (sum of the deltas so far).
    static double time();
    static double unscaledTime();
    // Frames begun since the run started; the first frame is frame 0.
    static int frameCount();

    static float timeScale();
    // Negative or non-finite scales are refused (logged); 0 freezes scaled time.
    static void SetTimeScale(float scale);

    // A paused game: frames go on (input, drawing) but no time passes in them, scaled or not, and the
    // frame loop skips the game's passes. A change takes effect from the next frame, so a frame is
    // wholly paused or wholly played. The time scale is the game's and is left as it is.
    static bool paused();
    static void SetPaused(bool paused);

    // The physics step length; the loop runs as many steps per frame as scaled time allows.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // A longer real frame (a hitch, a debugger stop) counts as this long.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // Starts a frame that took realElapsed seconds of wall time.
    static void BeginFrame(float realElapsed);
    // Back to the state of a fresh run: no frames, time scale 1, default steps.
    static void Reset();
};

}  // namespace engine
