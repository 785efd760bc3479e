/*
 * Keeps the process-wide frame clock in one TimeState, which BeginFrame advances and the getters
 * read. The setters for scale, step and cap check their value first and keep the old one when they
 * refuse it. Since every value changes in place with no locking, a frame's readers see consistent
 * numbers only after BeginFrame has run.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr float kDefaultFixedDelta = 0.02f;
// Weight of the newest frame in the smoothed delta.
constexpr float kSmoothing = 0.2f;

struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float smoothDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    // One below the first frame, because BeginFrame increments before anything reads it.
    int frameCount = -1;
    float timeScale = 1;
    float fixedDelta = kDefaultFixedDelta;
    float maxDelta = Time::kDefaultMaximumDelta;
    bool paused = false;      // this frame
    bool pauseAsked = false;  // from the next frame on
};
TimeState g_time;
}  // namespace

float Time::deltaTime() {
    return g_time.delta;
}
float Time::unscaledDeltaTime() {
    return g_time.unscaledDelta;
}
float Time::smoothDeltaTime() {
    return g_time.smoothDelta;
}
double Time::time() {
    return g_time.time;
}
double Time::unscaledTime() {
    return g_time.unscaledTime;
}
int Time::frameCount() {
    return g_time.frameCount;
}
float Time::timeScale() {
    return g_time.timeScale;
}
bool Time::paused() {
    return g_time.paused;
}
void Time::SetPaused(bool paused) {
    g_time.pauseAsked = paused;
}
float Time::fixedDeltaTime() {
    return g_time.fixedDelta;
}
float Time::maximumDeltaTime() {
    return g_time.maxDelta;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time| refused time scale " + std::to_string(scale));
        return;
    }
    g_time.timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Error("Time| refused fixed step " + std::to_string(seconds));
        return;
    }
    g_time.fixedDelta = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Error("Time| refused maximum delta " + std::to_string(seconds));
        return;
    }
    g_time.maxDelta = seconds;
}

void Time::BeginFrame(float realElapsed) {
    // NaN, infinite or negative measurements count as no time, so they cannot spoil the running
    // sums.
    if (!std::isfinite(realElapsed) || realElapsed < 0) realElapsed = 0;
    TimeState& t = g_time;
    ++t.frameCount;
    // The request is taken over only here, which keeps paused() constant through a frame.
    t.paused = t.pauseAsked;
    if (t.paused) realElapsed = 0;
    t.unscaledDelta = realElapsed;
    // The cap comes before the scale and leaves unscaledDelta alone: 0.5 s at scale 2 with the
    // default cap gives a delta of about 0.667 and an unscaled one of 0.5.
    t.delta = std::min(realElapsed, t.maxDelta) * t.timeScale;
    // Paused frames are left out, or their zero deltas would drag the average down. Otherwise it
    // moves a fifth of the way: from 0.02 towards 0.03 gives 0.022.
    if (!t.paused)
        t.smoothDelta = t.frameCount == 0 ? t.delta : t.smoothDelta + (t.delta - t.smoothDelta) * kSmoothing;
    t.time += t.delta;
    t.unscaledTime += t.unscaledDelta;
}

void Time::Reset() {
    g_time = TimeState{};
}

}  // namespace engine
