#pragma once
// The physics in the frame loop. At each fixed step: colliders take their objects' poses,
// layers and shapes, the world steps, bodies move their objects, and trigger enter/leave calls
// go to the behaviours on each trigger's object (between two passes of the game's schedule).
//
//   PhysicsModule::Register(BehaviourRegistry::Global());
//   PhysicsSettings settings;  PhysicsModule::ReadSettings(content.project(), settings);
//   PhysicsModule physics(settings);  physics.Attach(loop);
//
// A collider that goes away (disabled, deactivated, destroyed) ends its trigger contacts: each
// trigger it was in gets one OnTriggerExit, at the end of the frame (or, for a destroyed one,
// while it is being destroyed, before it is gone). A trigger that itself goes away calls nobody:
// its own behaviours are off by then; a later re-enable starts its contacts afresh.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/physics/physics_world.h"

namespace engine {

class BehaviourRegistry;
class Collider;
class ProjectSettings;

class PhysicsModule {
  public:
    static constexpr int kLeavesOrder = -100;  // end of frame, before the scene's destroys

    static void Register(BehaviourRegistry& registry);
    // The "physics" section of the project settings: {"gravity": [0, -9.81, 0],
    // "queriesHitTriggers": true, "ignoreCollisions": [["Eye", "Eye"], [12, 14]]}. An error names
    // the bad entry; the settings are untouched then.
    static std::optional<std::string> ReadSettings(const ProjectSettings& project, PhysicsSettings& out);

    explicit PhysicsModule(const PhysicsSettings& settings = {});
    ~PhysicsModule();
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    // The module colliders register with (the most recent one alive; the engine host's in a run).
    // Modules go in the reverse order of their making, which the debug checks hold.
    static PhysicsModule* Current();

    void Attach(FrameLoop& loop);
    void Detach();

    PhysicsWorld& world() { return world_; }
    // One fixed step and its trigger calls (the FixedStep hook does this).
    void FixedStep(float dt);
    // Trigger calls still waiting (the end-of-frame hook does this).
    void Deliver();

    // For colliders and bodies.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Forget(const Collider& c);
    void Refresh(Collider& c);  // its body came or went
    static Collider* FromId(ColliderId id);
    // Colliders added since the last step take the fields set right after they were added, so
    // that a query in the same frame sees them as they are meant to be.
    void SyncFresh();

  private:
    // What the world was last given of a collider.
    struct Taken {
        unsigned poseVersion = 0;
        int layer = -1;
        bool trigger = false;
        glm::vec3 scale{1.0f};  // the object's absolute lossy scale at poseVersion
        ShapeDesc shape;
        BodyDesc body;
    };

    void Sync(Collider& c);

    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Taken> taken_;  // beside colliders_
    // Beside colliders_: whether each is a body the step moves. The pass that moves their objects
    // reads this, not the scattered colliders, most of which have no body.
    std::vector<char> dynamic_;
    std::vector<Collider*> fresh_;
    std::vector<TriggerEvent> delivering_;
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hooks_[2] = {0, 0};
    PhysicsModule* previous_ = nullptr;
};

}  // namespace engine
