#pragma once
// The orders the AI sends to the attack systems, each on a command entity of its own.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

inline void SendMeleeAttackStop(ecs::World& world, ecs::Entity attacker) {
    world.NewEntity().Get<BotMeleeAttackStopCmd>().characterEntity = attacker;
}

// Starts a ranged attack at `target`, or re-aims one that runs.
inline void SendRemoteAttackStart(ecs::World& world, ecs::Entity shooter,
                                  const EyeArea::VisibleTarget& target) {
    auto& cmd = world.NewEntity().Get<BotRemoteAttackStartCmd>();
    cmd.characterEntity = shooter;
    cmd.targetEntity = target.entity;
    cmd.targetTranform = target.transform;
}

inline void SendRemoteAttackStop(ecs::World& world, ecs::Entity shooter) {
    world.NewEntity().Get<BotRemoteAttackStopCmd>().characterEntity = shooter;
}

}  // namespace client
