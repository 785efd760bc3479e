/*
 * Polls both keys in Update and handles them independently, so one frame can run both branches.
 * Parts that are not set are skipped.
 */
#include "game/views/animatot_match_target.h"

#include "engine/anim/animator.h"
#include "engine/core/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/views/match_target.h"

namespace client {

void AnimatotMatchTarget::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Space) && animator) {
        animator->SetTrigger("t");
        // Without a target the trigger still fires, but the goal pose stays as it was.
        if (auto* match = animator->GetBehaviour<MatchTarget>(); match && target)
            match->SetGoalPosition(target->position(), target->rotation());
    }
    // The push needs only a rigid body on this object, not an animator.
    if (Input::GetKeyDown(Key::P)) {
        if (animator) animator->SetTrigger("t");
        if (auto* body = GetComponent<engine::Rigidbody>())
            body->AddForce(transform()->TransformDirection({0, 2, -1}) * force, engine::ForceMode::Force);
    }
}

}  // namespace client
