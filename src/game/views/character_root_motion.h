#pragma once
// Root motion of a character other than the hero: while active, the animation's movement is added
// to `moveTransform` (rotation from the animation is not applied). Death animations use it.
#include "engine/anim/animator.h"
#include "engine/scene/behaviour.h"

namespace client {

class CharacterRootMotion : public engine::Behaviour, public engine::RootMotionReceiver {
  public:
    engine::Transform* moveTransform = nullptr;
    engine::Animator* animator = nullptr;
    bool isActive = true;

    void OnAnimatorMove(engine::Animator& source) override;
};

}  // namespace client
