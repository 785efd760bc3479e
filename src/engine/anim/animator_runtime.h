#pragma once
// One character's playback of an animator controller: parameter values, the current state (and the
// one being blended in) of each layer, the pose of the figure's parts, the frame's root motion and a
// pending match-target request. The Animator behaviour owns one and feeds it the frame; tests and
// benchmarks drive it directly.
//
//   AnimatorRuntime a(controller);
//   a.SetEventListener(&view);                 // OnAnimationEvent(name) at marked clip times
//   a.SetBool("run", true);
//   a.Advance(dt, rootPosition, rootRotation);
//   root.position += a.deltaPosition();        // world metres moved by the clips this frame
//   for (int p = 0; p < a.partCount(); ++p) apply(a.partPose(p));
//
// Rules worth knowing:
// - Each frame a layer first plays on (clip time, events), then takes at most one transition.
//   Transitions from any state come first and may cut a running blend short; the others are only
//   tried when the layer is not blending.
// - A trigger stays set until a transition that tests it is taken; taking it clears the trigger.
// - An event fires each time playback passes its time: once per loop, also when one long frame
//   covers several loops. A state that is being blended out fires no more events.
// - Root motion comes from layer 0: the clips' velocities, blended like the pose, turned into the
//   world by the root's rotation; a non-looping clip stops moving the root at its end.
// - Setting a parameter the controller lacks, or one of another type, does nothing; it is logged
//   once per controller and name.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/prefetch.h"

namespace engine {

class StateBehaviourRegistry;

class AnimationEventListener {
  public:
    virtual void OnAnimationEvent(AnimName function) = 0;

  protected:
    ~AnimationEventListener() = default;
};

// A part's pose relative to its rest pose: local position = rest + offset, rotation = rest * rotation.
struct PartPose {
    glm::vec3 offset{0};
    glm::quat rotation{1, 0, 0, 0};
};

struct MatchTargetWeightMask {
    glm::vec3 position{1, 1, 1};
    float rotation = 0;
};

struct MatchTargetRequest {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    MatchTargetWeightMask mask;
    float startNormalizedTime = 0;
    float targetNormalizedTime = 1;
};

// Aligned to a cache line and kept in slabs in the order they are made (a crowd's animators are made
// in the order they are walked): a frame's walk over many animators reads memory mostly in a row.
class alignas(64) AnimatorRuntime {
  public:
    // The states' behaviours are made with `behaviours`, the global registry unless given.
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);
    AnimatorRuntime(std::shared_ptr<const AnimatorController> controller,
                    const StateBehaviourRegistry& behaviours);
    AnimatorRuntime(const AnimatorRuntime&) = delete;
    AnimatorRuntime& operator=(const AnimatorRuntime&) = delete;
    ~AnimatorRuntime();
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    const AnimatorController& controller() const { return *controller_; }

    void SetBool(AnimName name, bool value);
    void SetInteger(AnimName name, int value);
    void SetTrigger(AnimName name);
    void ResetTrigger(AnimName name);
    bool GetBool(AnimName name) const;
    int GetInteger(AnimName name) const;
    void SetBool(std::string_view name, bool value) { SetBool(AnimName::Find(name), value, name); }
    void SetInteger(std::string_view name, int value) { SetInteger(AnimName::Find(name), value, name); }
    void SetTrigger(std::string_view name) { SetTrigger(AnimName::Find(name), name); }
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimName::Find(name), name); }
    bool GetBool(std::string_view name) const { return GetBool(AnimName::Find(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(AnimName::Find(name)); }

    // A disabled animator keeps its pose and parameters and does not play; its root motion is zero.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Plays dt seconds. The root pose turns root velocities into the world and steers match targets.
    void Advance(float dt, glm::vec3 rootPosition, glm::quat rootRotation);

    // Root motion of the last Advance, in world space: new position = old + deltaPosition, new
    // rotation = deltaRotation * old.
    glm::vec3 deltaPosition() const { return deltaPosition_; }
    glm::quat deltaRotation() const { return deltaRotation_; }

    bool IsInTransition(int layer) const;
    int currentState(int layer) const;
    int nextState(int layer) const;  // -1 unless blending
    bool IsInState(int layer, std::string_view stateName) const;
    // Playback of the current state in clip lengths (grows past 1 as a looping clip repeats).
    float normalizedTime(int layer) const;

    // Moves the root so that at `targetNormalizedTime` of the current layer-0 state it stands at the
    // goal (weighted per axis), spreading the correction over the frames from `startNormalizedTime`.
    // Refused (false) while layer 0 blends or when the window has already passed; a new request
    // replaces a pending one; leaving the state drops it.
    bool MatchTarget(const MatchTargetRequest& request);
    bool isMatchingTarget() const { return matchActive_; }

    int partCount() const { return partCount_; }
    // The pose the last Advance left, built when first asked for after it: a figure nobody looks at
    // costs no sampling.
    const PartPose& partPose(int part) const {
        if (poseDue_) BuildPose();
        return pose_[part];
    }

    // The first state behaviour of type T on any state of any layer; nullptr if none.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (T* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    void SetEventListener(AnimationEventListener* listener) { listener_ = listener; }

    // A cache hint for a walk over many animators: starts fetching what Advance reads and writes, the
    // object's head and the state kept inside it. Reads nothing of the object itself.
    void Prefetch() const {
        const auto* end = reinterpret_cast<const char*>(state_ + kStateBytes);
        PrefetchBytes<PrefetchFor::Write>(this, static_cast<std::size_t>(end - reinterpret_cast<const char*>(this)));
    }

    // Back to the default state of every layer and the parameters' defaults.
    void Reset();

  private:
    struct LayerState {
        int state = 0;
        float time = 0;       // seconds played in `state`, speed applied
        float eventFrom = 0;  // normalised time up to which events have fired
        bool fresh = true;    // nothing played yet: an event at time 0 is still due
        int next = -1;
        float nextTime = 0;
        float nextEventFrom = 0;
        bool nextFresh = true;
        float elapsed = 0;  // seconds into the blend
        float duration = 0;
    };
    struct BehaviourRange {
        int first = 0, count = 0;
    };

    void SetBool(AnimName name, bool value, std::string_view text);
    void SetInteger(AnimName name, int value, std::string_view text);
    void SetTrigger(AnimName name, std::string_view text);
    void ResetTrigger(AnimName name, std::string_view text);
    int Slot(AnimName name, AnimParamType type, std::string_view text) const;
    const LayerState& Layer(int layer) const;  // throws std::out_of_range for a layer it lacks

    float ClipLength(int layer, int state) const;
    float Normalized(int layer, int state, float time) const;
    void FireEvents(int layer, int state, float& from, bool& fresh, float to);
    bool Allowed(const AnimTransition& t, float prevN, float newN, bool loop) const;
    void Take(int layer, const AnimTransition& t);
    void EnterState(int layer, int state, bool blend, float duration);
    void FinishBlend(int layer);
    void Notify(int layer, int state, int kind);
    glm::vec3 StateDisplacement(int layer, int state, float before, float after) const;
    void ApplyMatchTarget(float prevN, float newN, glm::vec3 rootPosition, glm::quat rootRotation);
    void SampleState(int layer, int state, float time, std::vector<PartPose>& out) const;
    void BuildPose() const;

    // What Advance reads and writes each frame comes first, then the parameter values and both copies
    // of the layers in one run (inside the object for the game's controllers), then what is seldom used.
    const AnimatorController* c_;  // controller_, without the reference count
    int* values_;                  // parameter values; bools and triggers 0 or 1
    LayerState* layers_;
    LayerState* poseLayers_;  // the layers as the last Advance left them: what the pose shows
    int valueCount_ = 0;
    int layerCount_ = 0;
    int partCount_ = 0;
    int stateBytes_ = 0;
    AnimationEventListener* listener_ = nullptr;
    glm::vec3 deltaPosition_{0};
    glm::quat deltaRotation_{1, 0, 0, 0};
    bool hasBehaviours_ = false;
    bool enabled_ = true;
    bool started_ = false;     // the default states' enter callbacks have run
    bool matchActive_ = false;
    mutable bool poseDue_ = false;  // pose_ is older than poseLayers_
    static constexpr std::size_t kStateBytes = 224;
    alignas(8) std::byte state_[kStateBytes];
    std::unique_ptr<std::byte[]> spill_;  // the state of a controller too big for state_

    std::shared_ptr<const AnimatorController> controller_;  // from here on, seldom touched
    std::vector<std::unique_ptr<StateBehaviour>> behaviours_;
    std::vector<std::vector<BehaviourRange>> behaviourRanges_;  // [layer][state]
    mutable std::vector<PartPose> pose_;
    MatchTargetRequest match_;
    int matchState_ = -1;
};

}  // namespace engine
