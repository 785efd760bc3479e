#pragma once
// A character's navigation agent: while enabled it is part of the scene's crowd, walks to its
// destination over the navigation mesh, and moves and turns its object. Disabled, it leaves the
// crowd and leaves its object alone.
#include <glm/vec3.hpp>

#include "engine/nav/nav_crowd.h"
#include "engine/scene/behaviour.h"

namespace engine {

class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0.0f;
    bool updateRotation = true;

    // Whether the point has mesh near it (the agent then walks there); false for a disabled agent.
    bool SetDestination(glm::vec3 point);
    glm::vec3 destination() const;
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Moves the agent and its object by `offset`, staying on the mesh.
    void Move(glm::vec3 offset);
    bool Warp(glm::vec3 position);

    glm::vec3 velocity() const;
    bool hasPath() const;
    float remainingDistance() const;
    bool isOnNavMesh() const;

    NavAgentParams Params() const;

    // Navigation bookkeeping; a copied agent starts outside the crowd.
    struct Handle {
        NavAgentId id;
        unsigned poseVersion = 0;
        NavAgentParams params;
        Handle() = default;
        Handle(const Handle&) {}
        Handle& operator=(const Handle&) = default;
    };
    Handle handle;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool stopped_ = false;
};

// Marks an object as static level geometry for the navigation mesh: a floor or ramp when
// `walkable`, an obstacle otherwise. Its shape is the box `size` around `center` (object frame,
// scaled with the object) or, with no size, the object's colliders.
class NavMeshStatic : public Behaviour {
  public:
    bool walkable = true;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Per-scene agent settings for the mesh build, instead of the project's.
class NavMeshBuildSettings : public Behaviour {
  public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
