#include "game/views/disabler.h"

#include "engine/fx/scheduler.h"
#include "engine/scene/game_object.h"

namespace client::Tandrel {

namespace {
constexpr const char* kDisable = "Disable";
}

void Disabler::OnEnable() {
    ScheduleDisable();
}

void Disabler::Disable() {
    gameObject()->SetActive(false);
}

void Disabler::Activate() {
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);  // OnEnable starts the countdown
        return;
    }
    ScheduleDisable();
}

void Disabler::ScheduleDisable() {
    // A call left over from an earlier activation (the object switched off by other means and back
    // on) would cut this one short.
    engine::Scheduler::Global().CancelInvoke(*this, kDisable);
    engine::Scheduler::Global().Invoke(*this, kDisable, lifeTime, [this] { Disable(); });
}

}  // namespace client::Tandrel
