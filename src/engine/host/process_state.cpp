/*
 * Empties the clock, input, tweens and scheduler in turn; no state of its own is kept here.
 */
#include "engine/host/process_state.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/fx/scheduler.h"
#include "engine/fx/tweens.h"

namespace engine {

void ResetProcessState() {
    Time::Reset();
    Input::Reset();
    Tweens::Global().Clear();
    Scheduler::Global().Clear();
}

}  // namespace engine
