#pragma once
// Animation events reach the behaviours of the animator's own object. A character whose animator
// sits on a child object gets them through this view, which forwards them to its CharacterView.
#include "engine/scene/behaviour.h"

namespace client {

class CharacterView;

class CharacterAnimatorEvents : public engine::Behaviour {
  public:
    CharacterView* characterView = nullptr;

    void OnAnimatorMeleeAttack();
    void OnAnimatorRemoteAttack();
    void OnAnimSuperBlow();
    void OnAnimClap();
};

}  // namespace client
