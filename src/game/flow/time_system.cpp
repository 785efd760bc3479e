/*
 * Moves the engine's time scale one bounded step per frame, starting from the value the engine
 * holds now.
 */
#include "game/flow/time_system.h"

#include "engine/core/time.h"

namespace client {

float TimeSystem::MoveTowards(float current, float goal, float maxStep) {
    if (goal - current > maxStep) return current + maxStep;
    if (current - goal > maxStep) return current - maxStep;
    return goal;
}

void TimeSystem::Init() {
    _time->goalTimeScale = 1;
    _time->speedMoveScale = 1;
}

void TimeSystem::Run() {
    // Unscaled time keeps the step above zero even at scale 0, where scaled time would never let
    // it recover.
    const float step = engine::Time::unscaledDeltaTime() * _time->speedMoveScale;
    const float scale = MoveTowards(engine::Time::timeScale(), _time->goalTimeScale, step);
    if (scale != engine::Time::timeScale()) engine::Time::SetTimeScale(scale);
}

}  // namespace client
