/*
 * Runs a state machine for each clone in which aiState changes at once, while the work goes out as
 * components: BotDestinationCmd to walk, BotMeleeAttack to fight, BotMeleeAttackStopCmd to end the
 * fight. The eye reports through hasTargets and isAliveCurrentTarget, and needUpdateTarget asks it
 * for a new pick. Die is final, and a clone in it is skipped.
 */
#include "game/ai/bot_player_clone_ai_system.h"

#include "game/views/character_view.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"

namespace client {

void BotPlayerCloneAiSystem::Run() {
    if (_filter.IsEmpty()) return;
    const bool lock = _gameService->isLockAttackForPlayerTeam;
    for (int i : _filter) {
        Bot_PlayerClone& bot = _filter.Get1(i);
        if (bot.aiState == AiState::Die) continue;
        const ecs::Entity clone = _filter.GetEntity(i);
        EyeArea& eye = _filter.Get3(i);
        // The branches below override the death where they say so; it then comes a frame later.
        AiState next = clone.Has<DieFlag>() ? AiState::Die : bot.aiState;

        switch (bot.aiState) {
            case AiState::None:
                Follow(clone, bot);
                break;
            case AiState::FollowPlayer:
                if (eye.hasTargets && !lock) next = AiState::Attack;
                if (next == AiState::FollowPlayer) break;
                // Walking is left as it is; the melee attack or the death takes the agent over.
                clone.Del<BotDestinationState>();
                if (next == AiState::Attack) {
                    // It starts waiting and takes its target from the eye.
                    clone.Get<BotMeleeAttack>().damage = _filter.Get2(i).view->defaultDamage;
                    bot.aiState = AiState::Attack;
                } else {
                    bot.aiState = AiState::Die;
                }
                break;
            case AiState::Attack:
                // The lock ends a fight even with a living target. It also bars the way into
                // Attack above, so the clone keeps following until the lock is lifted.
                if (lock) {
                    next = AiState::FollowPlayer;
                } else if (!eye.isAliveCurrentTarget) {
                    // Losing only the current target keeps the clone fighting: it asks the eye for
                    // another and walks back to the hero just when nothing is left in sight.
                    if (!eye.hasTargets)
                        next = AiState::FollowPlayer;
                    else
                        eye.needUpdateTarget = true;
                }
                if (next == AiState::Attack) break;
                // Needed on the way to Die too: the melee system does not evaluate characters with
                // DieFlag, so this order is what ends a dead clone's swing and facing.
                StopMelee(clone);
                if (next == AiState::FollowPlayer)
                    Follow(clone, bot);
                else
                    bot.aiState = AiState::Die;
                break;
            case AiState::Die:
                break;
        }
    }
}

void BotPlayerCloneAiSystem::Follow(ecs::Entity clone, Bot_PlayerClone& bot) {
    auto& cmd = clone.Get<BotDestinationCmd>();
    // The order carries the hero's transform rather than a position, so it stays valid while the
    // hero moves.
    cmd.target = _sceneData->playerView->transform();
    cmd.stopDisance = bot.view->destinationStopDistance;
    cmd.stopDistanceIfNoWay = bot.view->destinationStopDistanceIfNoWay;
    bot.aiState = AiState::FollowPlayer;
}

void BotPlayerCloneAiSystem::StopMelee(ecs::Entity clone) {
    _world->NewEntity().Get<BotMeleeAttackStopCmd>().characterEntity = clone;
}

}  // namespace client
