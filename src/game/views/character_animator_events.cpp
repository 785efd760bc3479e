/*
 * Passes each animation event on through characterView, so the entity gets the same event as when
 * CharacterView receives it directly. While characterView is null, events are dropped.
 */
#include "game/views/character_animator_events.h"

#include "game/data/components.h"
#include "game/views/character_view.h"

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
// Calls the view itself, because a clap puts no event on the entity.
void CharacterAnimatorEvents::OnAnimClap() {
    if (characterView) characterView->OnAnimClap();
}

}  // namespace client
