/*
 * Turns the eye's pick into a newState that BotEnemySystem carries out at its next evaluation, or
 * into a re-aim order sent at once.
 */
#include "game/ai/bot_enemy_new_target_system.h"

#include "game/ai/attack_orders.h"
#include "game/views/bot_view.h"

namespace client {

void BotEnemyNewTargetSystem::Run() {
    for (int i : _newTargetFilter) {
        Enemy& e = _newTargetFilter.Get1(i);
        if (e.state == Enemy::State::Idle) {
            // An enemy of no attack type never attacks.
            const AttackType type = e.view->attackType;
            if (type == AttackType::Melee)
                e.newState = Enemy::State::Attack;
            else if (type == AttackType::Remote)
                e.newState = Enemy::State::RemoteAttack;
        } else if (e.state == Enemy::State::RemoteAttack) {
            // The state does not change here, so BotEnemySystem would send no start order for the
            // new target.
            SendRemoteAttackStart(*_world, _newTargetFilter.GetEntity(i),
                                  _newTargetFilter.Get2(i).currentTarget);
        }
    }
}

}  // namespace client
