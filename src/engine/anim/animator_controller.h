#pragma once
// An animator controller as data: parameters, layers of states with clips, transitions and state
// behaviours. Loaded once per name (controller_library.h) and shared, read-only, by every animator
// that plays it; all per-character state lives in AnimatorRuntime.
//
// Characters are figures made of parts ("head", "body", "arm_l", ...). A clip moves parts by keyframed
// offsets from their rest pose: position keys are added to the part's rest position, rotation keys
// turn it from its rest rotation. Clips therefore fit figures of any proportions.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/anim_name.h"

namespace engine {

class StateBehaviour;
class StateBehaviourRegistry;

enum class AnimParamType { Bool, Int, Trigger };

struct AnimParameter {
    AnimName name;
    AnimParamType type = AnimParamType::Bool;
    int defaultValue = 0;  // bools and triggers: 0 or 1
};

struct PositionKey {
    float time;  // normalised, 0..1
    glm::vec3 offset;
};
// The arc from the previous key of a track to this one, worked out once at load (ArcFrom), so that
// sampling pays no acos and one sine less per part. Slerp(from, to, f) gives exactly the floats of
// glm::slerp(from.rotation, to.rotation, f).
struct RotationArc {
    glm::quat end{1, 0, 0, 0};  // this key's rotation, negated when that is the shorter way round
    float angle = 0;             // radians; unused when linear
    float sinAngle = 0;
    bool linear = true;  // the keys are so close that they are blended component-wise
};

struct RotationKey {
    float time;  // normalised, 0..1
    glm::quat rotation;
    RotationArc arc{};  // from the previous key of the track; the identity arc on a track's first key
};

RotationArc ArcFrom(glm::quat from, glm::quat to);

// The rest of glm::slerp, on the arc prepared for `to`; inline, as it runs for every track every frame.
inline glm::quat Slerp(const RotationKey& from, const RotationKey& to, float f) {
    const glm::quat& x = from.rotation;
    const glm::quat& z = to.arc.end;
    if (to.arc.linear)
        return glm::quat(glm::mix(x.w, z.w, f), glm::mix(x.x, z.x, f), glm::mix(x.y, z.y, f),
                         glm::mix(x.z, z.z, f));
    return (std::sin((1.0f - f) * to.arc.angle) * x + std::sin(f * to.arc.angle) * z) / to.arc.sinAngle;
}

// One part's keys. Keys of all tracks of a clip sit in the clip's flat arrays; a track names a range.
struct AnimTrack {
    int part = 0;  // index into AnimatorController::parts
    int firstPosition = 0, positionCount = 0;
    int firstRotation = 0, rotationCount = 0;
};

struct AnimEvent {
    float time;  // normalised, 0..1
    AnimName function;
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = true;
    glm::vec3 rootVelocity{0};  // metres per second in the character's local frame
    std::vector<AnimTrack> tracks;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
    std::vector<AnimEvent> events;  // sorted by time
};

enum class ConditionOp { If, IfNot, Equals, NotEqual, Greater, Less, Trigger };

struct AnimCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    ConditionOp op = ConditionOp::If;
    int value = 0;
};

struct AnimTransition {
    int from = -1;  // state index in the layer; -1 for a transition from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0;                // seconds of blending
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A state behaviour as written in the controller: its type, and how an animator makes its own from
// the entry's fields with a StateBehaviourRegistry (the loader keeps the fields, so that this header,
// which most of the game sees, needs no JSON).
struct StateBehaviourSpec {
    std::string type;
    std::function<std::unique_ptr<StateBehaviour>(const StateBehaviourRegistry&)> make;
};

struct AnimState {
    std::string name;
    int clip = -1;  // index into AnimatorController::clips; -1 for an empty state that moves nothing
    float speed = 1;
    std::vector<StateBehaviourSpec> behaviours;
    std::vector<int> transitions;  // indices into AnimLayer::transitions leaving this state, in order
};

struct AnimLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // from-state ones and any-state ones
    std::vector<int> anyState;                // indices of the any-state ones, in order
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<std::string> parts;
    std::vector<AnimClip> clips;
    std::vector<AnimLayer> layers;
    // parameterSlot[name id] = parameter index or -1; sized to the names known at load time.
    std::vector<int> parameterSlot;

    // Parameter index for a name, -1 when the controller has none of that name.
    int FindParameter(AnimName parameter) const {
        return parameter.valid() && parameter.id() < static_cast<int>(parameterSlot.size())
                   ? parameterSlot[parameter.id()]
                   : -1;
    }
    int FindState(int layer, std::string_view stateName) const;
    int FindPart(std::string_view part) const;
};

}  // namespace engine
