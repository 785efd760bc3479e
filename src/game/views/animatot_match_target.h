#pragma once
// A keyboard rig for trying out root matching and pushes on a scene object: Space fires the trigger
// "t" and arms the animator's MatchTarget with `target`'s pose; P fires "t" and pushes the object's
// rigid body up and back (a continuous force of (0, 2, -1) in the object's frame, times `force`).
#include "engine/scene/behaviour.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace client {

class AnimatotMatchTarget : public engine::Behaviour {
  public:
    engine::Animator* animator = nullptr;
    engine::Transform* target = nullptr;
    float force = 1;

  protected:
    void Update() override;
};

}  // namespace client
