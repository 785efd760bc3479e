#pragma once
// The animator of a character: plays a controller from content/animators on the object's figure. Each
// frame (the frame loop's Animators phase, AnimModule) it plays on, sets the local pose of the child
// parts named in the controller's clips ("body", "arm_l", ...; found among the descendants by name;
// a part takes its pose when it is next read, see engine/scene/pose_feed.h),
// calls the operations that the clips' events name on the behaviours of its own object, and hands the
// frame's root motion to a RootMotionReceiver on the object, or, when there is none, applies it to the
// object's transform (if applyRootMotion).
//
//   {"type": "Animator", "controller": "hero"}
//
//   animator->SetBool("run", true);
//   animator->SetTrigger("superBlow");
//   if (!animator->IsInTransition(0)) animator->MatchTarget(goal, rotation, mask, 0.5f, 1.0f);
//   auto* m = animator->GetBehaviour<MatchTarget>();      // a state behaviour of its controller
//   animator->SetEnabled(false);                           // stops playing, keeps the pose
//
// A controller that fails to load is logged once; the animator then does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_runtime.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/pose_feed.h"

namespace engine {

class Animator;

// Takes over an animator's root motion (read animator.deltaPosition() in OnAnimatorMove).
class RootMotionReceiver {
  public:
    virtual void OnAnimatorMove(Animator& animator) = 0;

  protected:
    ~RootMotionReceiver() = default;
};

class Animator : public Behaviour, private AnimationEventListener, private PoseFeed::Source {
  public:
    bool applyRootMotion = true;
    // `controller`, the controller's name, is declared last: the walk over all animators never reads it.

    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name);
    int GetInteger(std::string_view name);
    void SetBool(AnimName name, bool value);
    void SetTrigger(AnimName name);

    // Root motion of this frame's step, in world space (zero while disabled).
    glm::vec3 deltaPosition() const { return runtime_ ? runtime_->deltaPosition() : glm::vec3(0); }
    glm::quat deltaRotation() const { return runtime_ ? runtime_->deltaRotation() : glm::quat(1, 0, 0, 0); }
    bool IsInTransition(int layer) const { return runtime_ && runtime_->IsInTransition(layer); }
    // Match the root to a goal pose between two normalised times of the current layer-0 state.
    bool MatchTarget(glm::vec3 position, glm::quat rotation, const MatchTargetWeightMask& mask,
                     float startNormalizedTime, float targetNormalizedTime);

    template <class T>
    T* GetBehaviour() {
        return Bind() ? runtime_->GetBehaviour<T>() : nullptr;
    }
    // The playback, loading the controller on first use; nullptr when it cannot be loaded.
    AnimatorRuntime* runtime() { return Bind() ? runtime_.get() : nullptr; }

    // One frame: play dt seconds, pose the parts, deliver events and root motion.
    void Advance(float dt);

    // What this object cannot play of `c`, its controller, one message each: a part its clips move
    // that the object has no descendant of that name for, an event its clips call that no behaviour
    // of the object takes. At run time the first is silently still and the second a warning; the
    // load checks refuse both.
    std::vector<std::string> Problems(const AnimatorController& c) const;
    // Every enabled animator on an active object, in the order they were enabled.
    static void AdvanceAll(float dt);
    static std::size_t activeCount();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Loads the controller on first use; every later call is a pointer test.
    bool Bind() { return runtime_ != nullptr || Load(); }
    bool Load();
    void OnAnimationEvent(AnimName function) override;
    void FillPoses(PoseFeed& feed) override;
    RootMotionReceiver* FindReceiver();
    // AdvanceAll's look-ahead: the animator's own lines that Advance reads, then, once they are in,
    // what its Advance reads beyond it.
    void PrefetchSelf() const;
    void PrefetchObjects() const;

    // What Advance reads first, so that it shares the cache lines of the behaviour's own state.
    std::unique_ptr<AnimatorRuntime> runtime_;
    PoseFeed* parts_ = nullptr;  // the parts' poses, made and taken when a part is read
    RootMotionReceiver* receiver_ = nullptr;
    const Behaviour* receiverBehaviour_ = nullptr;  // receiver_ as the behaviour it is
    std::size_t receiverScan_ = static_cast<std::size_t>(-1);  // behaviour count when receiver_ was found
    bool bindTried_ = false;
    int listIndex_ = -1;
    std::vector<int> unheardEvents_;  // event names already reported as reaching nobody

  public:
    std::string controller;
};

}  // namespace engine
