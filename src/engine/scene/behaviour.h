#pragma once
// The base of every component with code on a scene object (game views, colliders, animators...).
// Override the callbacks you need; the scene calls them in this order:
//
//   Awake          once, when the object is first active in the hierarchy (at creation for active
//                  objects; for a template instance or a loaded scene, after the whole tree and its
//                  references are built)
//   OnEnable       each time the behaviour becomes enabled on an active object (right after Awake too)
//   Start          once, before the behaviour's first Update: at the start of the next Update phase
//                  after it became enabled and active (the next frame for one made during Update)
//   Update         every frame, while enabled and active
//   LateUpdate     every frame after all Updates and animators, while enabled and active
//   OnDisable      each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy      once, when the object is destroyed or the scene torn down (if it was awoken)
//   OnTriggerEnter / OnTriggerExit   a trigger collider on this object met / left another collider
//
// Between types, callbacks of one phase run by the type's execution order (project settings, lower
// first), then by creation.
//
//   class Spinner : public engine::Behaviour {
//   public:
//       float speed = 90;
//   protected:
//       void Update() override { transform()->SetRotation(...); }
//   };
//   auto* s = object->AddComponent<Spinner>();
//
// Behaviours registered for data files must be copy-constructible: templates are instantiated by
// copying a prototype. A copy starts detached, with no callbacks run; engine handles made in
// Awake/OnEnable must start empty in a fresh object.
#include <cstdint>
#include <functional>

#include "engine/core/debug_check.h"

namespace engine {

class Collider;
class GameObject;
class Scene;
class Transform;

class Behaviour {
  public:
    virtual ~Behaviour() = default;
    Behaviour& operator=(const Behaviour&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy (and not torn down).
    bool isActiveAndEnabled() const {
        if constexpr (kDebugChecks) CheckRunnable();
        return runnable_;
    }

    template <class T>
    T* GetComponent() const;

    // Execution order of this behaviour's type (from project settings; 0 by default).
    int executionOrder() const { return order_; }

    // A timed routine: `step` runs once now, then once per frame in the loop's Tweens phase for as long
    // as it returns true. It stops when the object is deactivated or destroyed (not when only this
    // behaviour is disabled). Keep state in the lambda's captures:
    //   StartRoutine([this, frame = 0]() mutable { if (frame++ == 0) Push(); return frame < 2; });
    using Routine = std::function<bool()>;
    void StartRoutine(Routine step);
    void StopAllRoutines();

  protected:
    Behaviour() = default;
    // Copies the enabled flag only: the copy belongs to no object yet.
    Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reaching these means the type has no per-frame work of its own: the scene stops calling it.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

  private:
    friend class GameObject;
    friend class Scene;
    void AttachTo(GameObject& object);
    // The scene asks this whenever the flags or the object's activeness change; every frame's walk
    // and every isActiveAndEnabled then read one flag instead of following the object.
    void RefreshRunnable();
    void CheckRunnable() const;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, cached: asked for all the time
    std::uint64_t seq_ = 0;  // creation order within the scene
    int order_ = 0;          // after seq_, beside the flags: no padding in twenty behaviours a fighter
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool inRunList_ = false;
    bool destroyed_ = false;
    bool runnable_ = false;  // enabled, not destroyed, object active in the hierarchy
    bool updates_ = true;
    bool lateUpdates_ = true;
};

}  // namespace engine
