/*
 * Forwards three animator callbacks as events raised on the character's entity, which is read from
 * characterView at the moment of the call. Without a view the callback is dropped.
 */
#include "game/frame/character_animator_events.h"

#include "game/frame/character_view.h"
#include "game/frame/components.h"

namespace client {

void CharacterAnimatorEvents::OnAnimatorMeleeAttack() {
    if (characterView) RaiseAnimationEvent<AnimatorMeleeAttackEvent>(characterView->ecsEntity);
}
void CharacterAnimatorEvents::OnAnimatorRemoteAttack() {
    if (characterView) RaiseAnimationEvent<BotAnimatorRemoteAttackEvent>(characterView->ecsEntity);
}
void CharacterAnimatorEvents::OnAnimSuperBlow() {
    if (characterView) RaiseAnimationEvent<CharacerAnimSuperBlowEvent>(characterView->ecsEntity);
}

}  // namespace client
