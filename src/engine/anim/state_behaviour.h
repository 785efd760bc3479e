#pragma once
// Code attached to an animator state: called when the state is entered, on every update while it
// plays (also while it blends in or out), and when it is left. Each animator gets its own instances,
// made from the controller's data by type name (state_behaviour_registry.h), so a behaviour may keep
// per-character state.
//
//   class Footsteps : public engine::StateBehaviour {
//   public:
//       float volume = 1;
//       void OnStateEnter(engine::AnimatorRuntime& a, const engine::AnimStateInfo& s) override { ... }
//   };
//
//   auto* f = animator.GetBehaviour<Footsteps>();   // first instance of that type, or nullptr
namespace engine {

class AnimatorRuntime;

struct AnimStateInfo {
    int layer = 0;
    int state = 0;
    float normalizedTime = 0;
};

class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(AnimatorRuntime& /*animator*/, const AnimStateInfo& /*state*/) {}
    virtual void OnStateUpdate(AnimatorRuntime& /*animator*/, const AnimStateInfo& /*state*/) {}
    virtual void OnStateExit(AnimatorRuntime& /*animator*/, const AnimStateInfo& /*state*/) {}
};

}  // namespace engine
