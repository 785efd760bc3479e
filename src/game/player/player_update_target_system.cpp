#include "game/player/player_update_target_system.h"

namespace client {

void PlayerUpdateTargetSystem::Run() {
    for (int i : _filter) {
        // In any other state the hero's control takes the eye's target itself when it attacks.
        if (_filter.Get1(i).state != Player::State::Attack) continue;
        const EyeArea::VisibleTarget target = _filter.Get2(i).currentTarget;
        auto& cmd = _world->NewEntity().Get<BotRemoteAttackStartCmd>();
        cmd.characterEntity = _filter.GetEntity(i);
        cmd.targetEntity = target.entity;
        cmd.targetTranform = target.transform;
    }
}

}  // namespace client
