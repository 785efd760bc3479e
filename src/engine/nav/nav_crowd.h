#pragma once
// Agents walking on a NavMesh, steered as a Detour crowd. Each agent has a destination it walks
// to (SetDestination), may be stopped, can be pushed by an offset along the surface (Move, for
// root motion) and turns to face where it walks at its angular speed.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class NavMesh;

struct NavAgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(NavAgentId, NavAgentId) = default;
};

struct NavAgentParams {
    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0.0f;
};

struct NavCrowdSettings {
    // 0: as many as the level holds. Detour walks every slot of its crowd several times an update,
    // taken or not, so the crowd starts with room for a level's fighters and doubles, up to
    // maxAgents when there is one, when it fills.
    int maxAgents = 0;
    int firstCapacity = 128;
    float maxAgentRadius = 1.0f;
    // Half size of the box searched around a point for the mesh under it.
    glm::vec3 queryExtents{2.0f, 4.0f, 2.0f};
    // A new destination this close to the old one slides the path's end instead of planning anew.
    float retargetSlide = 2.0f;
};

class NavCrowd {
  public:
    NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // An agent at the mesh point nearest `position`. An agent that finds no mesh there (or no room
    // in a crowd at its maxAgents) is kept as an agent off the mesh: it stays where it is, refuses
    // destinations and is reported once (a full crowd once for all the agents it refuses).
    NavAgentId Add(const glm::vec3& position, const glm::quat& rotation, const NavAgentParams& params);
    void Remove(NavAgentId id);
    bool Contains(NavAgentId id) const;
    bool IsOnMesh(NavAgentId id) const;
    std::size_t AgentCount() const;

    void SetParams(NavAgentId id, const NavAgentParams& params);
    // True when the point has mesh within the query extents; the agent then walks to it.
    bool SetDestination(NavAgentId id, const glm::vec3& point);
    std::optional<glm::vec3> Destination(NavAgentId id) const;
    // A stopped agent keeps its destination and slows to a halt; clearing the flag walks on.
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;
    // Moves the agent by `offset`, sliding along the mesh instead of leaving it. A runner moved
    // this way `wakes`: it takes part in the crowd again for a while; a parked agent following a
    // step its object made (an attack's lunge) need not.
    void Move(NavAgentId id, const glm::vec3& offset, bool wakes = true);
    // Puts the agent at the mesh point nearest `position` (an agent off the mesh may get on it).
    bool Warp(NavAgentId id, const glm::vec3& position);

    // Where the agent's facing starts from (its object may be turned by others between updates).
    void SetRotation(NavAgentId id, const glm::quat& rotation);

    glm::vec3 Position(NavAgentId id) const;
    glm::quat Rotation(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    // Has a destination it has not reached (within its stopping distance) yet.
    bool HasPath(NavAgentId id) const;
    // Stands with nowhere to go and has come to rest: Update neither moves nor turns it (a
    // destination, a Warp or leaving the stop wakes it).
    bool IsParked(NavAgentId id) const;
    float RemainingDistance(NavAgentId id) const;

    void Update(float dt);

    // Line segments (two points each) from every walking agent along its next path corners.
    void DebugPaths(std::vector<glm::vec3>& out) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
