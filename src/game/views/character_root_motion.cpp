/*
 * Hands the animator's position change to moveTransform; while inactive or without a target, it is
 * dropped.
 */
#include "game/views/character_root_motion.h"

#include "engine/scene/transform.h"

namespace client {

void CharacterRootMotion::OnAnimatorMove(engine::Animator& source) {
    if (isActive && moveTransform) moveTransform->Translate(source.deltaPosition());
}

}  // namespace client
