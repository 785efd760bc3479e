/*
 * Sends the animator one match request per arming, on the first update outside a transition;
 * isActive drops before the request, so later updates send nothing until SetGoalPosition arms it
 * again.
 */
#include "game/views/match_target.h"

namespace client {

void MatchTarget::OnStateUpdate(engine::AnimatorRuntime& animator, const engine::AnimStateInfo&) {
    if (!isActive || animator.IsInTransition(0)) return;
    isActive = false;
    engine::MatchTargetRequest request;
    request.position = goalPosition;
    request.rotation = _quaternion;
    request.mask = matchTargetWeightMask;
    request.startNormalizedTime = startNormalizedTime;
    request.targetNormalizedTime = targetNormalizedTime;
    animator.MatchTarget(request);
}

}  // namespace client
