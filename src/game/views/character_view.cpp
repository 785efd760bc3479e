/*
 * Turns calls from game code into actions on the animator, agent and rigid body, and animation
 * events into events on the entity. MoveTo and MoveStop share isMove, which keeps the run flag
 * from being set again on repeated calls.
 */
#include "game/views/character_view.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/data/components.h"
#include "game/data/sounds.h"
#include "game/views/match_target.h"

namespace client {

bool CharacterView::MoveTo(glm::vec3 point) {
    if (!isMove) {
        isMove = true;
        if (animator) animator->SetBool("run", true);
    }
    // isMove is already set here, so a later MoveStop still ends the run animation.
    if (!navAgent || !navAgent->isActiveAndEnabled()) return false;
    const bool accepted = navAgent->SetDestination(point);
    // Lets an agent halted by MoveStop walk again, even when the new point was refused.
    navAgent->SetStopped(false);
    return accepted;
}

void CharacterView::MoveStop() {
    // Without a MoveTo since the last stop, the agent is left untouched.
    if (!isMove) return;
    isMove = false;
    if (animator) animator->SetBool("run", false);
    if (navAgent) navAgent->SetStopped(true);
}

glm::quat CharacterView::LookRotation(glm::vec3 p, glm::vec3 target) {
    glm::vec3 direction = target - p;
    // Drops the height difference so the character does not tilt: an offset of (3, 2, 4) becomes
    // (3, 0, 4).
    direction.y = 0;
    return engine::LookRotation(direction, {0, 1, 0});
}

void CharacterView::MatchTarget(glm::vec3 p, glm::quat r) {
    if (!animator) return;
    // The client:: prefix is needed because this method's own name hides the class.
    if (auto* match = animator->GetBehaviour<client::MatchTarget>()) match->SetGoalPosition(p, r);
}

void CharacterView::Action() {
    // The first step of the back-fall routine; it then waits a frame and ends with no more effect.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(glm::vec3(0, 1, -1) * 300.0f);
}

void CharacterView::OnAnimatorMeleeAttack() {
    RaiseAnimationEvent<AnimatorMeleeAttackEvent>(ecsEntity);
}
void CharacterView::OnAnimatorRemoteAttack() {
    RaiseAnimationEvent<BotAnimatorRemoteAttackEvent>(ecsEntity);
}
void CharacterView::OnAnimSuperBlow() {
    RaiseAnimationEvent<CharacerAnimSuperBlowEvent>(ecsEntity);
}
void CharacterView::OnAnimClap() {
    PlaySound(Sound::Clap);
}

}  // namespace client
