/*
 * Restarting a countdown overwrites its time, so no second TimerCmd appears.
 */
#include "game/data/ecs_extension.h"

#include "game/data/components.h"

namespace client {

void EcsEntityExtension::AddTimerCmd(ecs::Entity entity, float time) {
    entity.Get<TimerCmd>().time = time;
}

}  // namespace client
