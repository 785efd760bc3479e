#include "game/ai/bot_enemy_system.h"

#include "engine/core/time.h"
#include "game/ai/attack_orders.h"
#include "game/views/character_view.h"

namespace client {

void BotEnemySystem::Run() {
    updateTimer += engine::Time::deltaTime();
    if (updateTimer < kPeriod) return;
    // The remainder carries over: after a long frame the evaluations follow on consecutive frames.
    updateTimer -= kPeriod;
    for (int i : _filter) {
        const Character& ch = _filter.Get2(i);
        // The attack fly holds its target still; such an enemy is not even moved to Die.
        if (ch.lockControll) continue;
        const ecs::Entity enemy = _filter.GetEntity(i);
        Enemy& e = _filter.Get1(i);
        EyeArea& eye = _filter.Get3(i);
        if (e.state != e.newState) ChangeState(enemy, e, ch, eye);
        // The rules below and the new-target system may still replace this; the death is then taken
        // up again at the next evaluation.
        if (e.state != State::Die && enemy.Has<DieFlag>()) e.newState = State::Die;
        Decide(e, eye);
    }
}

void BotEnemySystem::ChangeState(ecs::Entity enemy, Enemy& e, const Character& ch, const EyeArea& eye) {
    if (e.state == State::RemoteAttack)
        SendRemoteAttackStop(*_world, enemy);
    else if (e.state == State::Attack)
        SendMeleeAttackStop(*_world, enemy);

    if (e.newState == State::Attack)
        enemy.Get<BotMeleeAttack>().damage = ch.view->defaultDamage;
    else if (e.newState == State::RemoteAttack)
        SendRemoteAttackStart(*_world, enemy, eye.currentTarget);
    e.state = e.newState;
}

void BotEnemySystem::Decide(Enemy& e, EyeArea& eye) {
    switch (e.state) {
        case State::None:
            e.newState = State::Idle;
            break;
        case State::Idle:
            // The kind of attack is chosen when the eye announces its pick.
            if (eye.hasTargets) eye.needUpdateTarget = true;
            break;
        case State::Attack:
        case State::RemoteAttack:
            // The eye re-picks the nearest living target at every evaluation.
            if (eye.isAliveCurrentTarget || eye.hasTargets)
                eye.needUpdateTarget = true;
            else
                e.newState = State::Idle;
            break;
        case State::Die:
            break;
    }
}

}  // namespace client
