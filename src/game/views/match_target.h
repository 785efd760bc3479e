#pragma once
// A state behaviour that, once armed with a goal pose, has the animator match the character's root
// to it over part of the state's playback, once per arming. It waits while the animator is in a
// transition.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator_runtime.h"
#include "engine/anim/state_behaviour.h"

namespace client {

class MatchTarget : public engine::StateBehaviour {
  public:
    float startNormalizedTime = 0.5f;
    float targetNormalizedTime = 1;
    glm::vec3 goalPosition{0};
    glm::quat _quaternion{1, 0, 0, 0};
    engine::MatchTargetWeightMask matchTargetWeightMask;  // position fully, rotation not at all
    bool isActive = false;

    void SetGoalPosition(glm::vec3 position, glm::quat rotation) {
        goalPosition = position;
        _quaternion = rotation;
        isActive = true;
    }

    void OnStateUpdate(engine::AnimatorRuntime& animator, const engine::AnimStateInfo& state) override;
};

}  // namespace client
