#include "game/flow/timer_cmd_system.h"

#include "engine/core/time.h"
#include "game/data/ecs_extension.h"

namespace client {

void TimerCmdSystem::Run() {
    const float dt = engine::Time::deltaTime();
    for (int i : _timerFilter) {
        auto& timer = _timerFilter.Get1(i);
        timer.time -= dt;
        // Written as "not above zero" so that a countdown that is not a number also ends.
        if (!(timer.time > 0)) EcsExtension::Del1(_timerFilter, i);
    }
}

}  // namespace client
