/*
 * Carries out ranged attack orders by keeping three things in step: the animator's bool,
 * BotRemoteAttack on the shooter, and a SmoothLookAt on a separate entity whose handle
 * BotRemoteAttack holds.
 */
#include "game/ai/bot_remote_attack_system.h"

#include "engine/anim/animator.h"
#include "game/data/ecs_extension.h"

namespace client {
namespace {

const engine::AnimName& RemoteAttackParam() {
    static const engine::AnimName name = engine::AnimName::Intern("remoteAttack");
    return name;
}

void SetRemoteAttack(const Character& ch, bool on) {
    // A character without an animator still gets its attack record and facing.
    if (ch.animator) ch.animator->SetBool(RemoteAttackParam(), on);
}

// Character entities live for the whole level; an order for one that is gone is dropped.
bool IsShooter(ecs::Entity c) {
    return c.IsAlive() && c.Has<Character>();
}

}  // namespace

void BotRemoteAttackSystem::Run() {
    for (int i : _startFilter) {
        Start(_startFilter.Get1(i));
        // Left in place, the order would start the attack again on the next frame, even after a
        // stop.
        EcsExtension::Del1(_startFilter, i);
    }
    for (int i : _stopFilter) {
        Stop(_stopFilter.Get1(i));
        EcsExtension::Del1(_stopFilter, i);
    }
}

void BotRemoteAttackSystem::Start(const BotRemoteAttackStartCmd& cmd) {
    const ecs::Entity c = cmd.characterEntity;
    if (!IsShooter(c)) return;
    const Character& ch = c.Get<Character>();
    SetRemoteAttack(ch, true);
    auto& attack = c.Get<BotRemoteAttack>();
    attack.isAttack = true;
    attack.entity = cmd.targetEntity;
    // A re-aim keeps the facing entity it has.
    if (!attack.lookAtEntity.IsAlive()) attack.lookAtEntity = _world->NewEntity();
    auto& look = attack.lookAtEntity.Get<SmoothLookAt>();
    look.speed = kFacingSpeed;
    look.target = cmd.targetTranform;
    look.transform = ch.transform;
}

void BotRemoteAttackSystem::Stop(const BotRemoteAttackStopCmd& cmd) {
    const ecs::Entity c = cmd.characterEntity;
    if (!IsShooter(c)) return;
    SetRemoteAttack(c.Get<Character>(), false);
    // The facing entity goes first, because its handle is lost with the component and
    // SmoothLookAtSystem would keep turning the shooter. A stop with no attack running skips this.
    if (c.Has<BotRemoteAttack>()) c.Get<BotRemoteAttack>().lookAtEntity.Destroy();
    c.Del<BotRemoteAttack>();
}

}  // namespace client
