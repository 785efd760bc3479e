#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/internal/free_slots.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_impl.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Closer than this to its destination an agent has arrived, whatever its stopping distance.
constexpr float kArrived = 0.05f;
// Slower than this an agent keeps its facing.
constexpr float kTurnSpeed = 0.1f;
// An agent with nowhere to go that has slowed below this is parked: it stays in the crowd's grid,
// so walkers still see, avoid and bump into it, but the crowd no longer steers, samples or moves
// it. In a fight most fighters stand and swing; parking them is most of the crowd's work saved.
constexpr float kParkSpeed = 0.05f;
// A walker this close to a parked agent's edge wakes it, so that it is shoved aside and steps out
// of the way as a standing agent of the crowd does.
constexpr float kWakeMargin = 0.25f;
// A woken or moved agent stays out of the park a few frames, long enough for the crowd to give it
// the speed of a shove; past that it stays awake only while it moves or is still being touched.
constexpr float kWakeHold = 0.06f;

glm::vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

struct NavCrowd::Impl {
    struct Agent {
        std::uint32_t generation = 0;
        bool alive = false;
        int crowdIndex = -1;  // -1: off the mesh
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        NavAgentParams params;
        bool hasDestination = false;
        bool arrived = false;
        bool stopped = false;
        bool parked = false;
        float awake = 0.0f;  // seconds it stays out of the park after it was touched or moved
        glm::vec3 destination{0.0f};
        dtPolyRef destinationRef = 0;
    };

    const NavMesh::Impl& mesh;
    NavCrowdSettings settings;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    std::vector<Agent> agents;
    FreeSlots freeSlots;
    std::vector<std::uint32_t> slotOfCrowdIndex;
    std::vector<int> woken;  // crowd indices, kept for its capacity
    std::size_t liveCount = 0;
    bool reportedFull = false;

    Impl(const NavMesh::Impl& m, const NavCrowdSettings& s) : mesh(m), settings(s) {
        capacity = s.maxAgents > 0 ? std::clamp(s.firstCapacity, 1, s.maxAgents) : std::max(s.firstCapacity, 1);
        crowd = NewCrowd(capacity);
        slotOfCrowdIndex.assign(static_cast<std::size_t>(capacity), 0);
        woken.reserve(static_cast<std::size_t>(capacity * DT_CROWDAGENT_MAX_NEIGHBOURS));
    }
    ~Impl() { dtFreeCrowd(crowd); }

    dtCrowd* NewCrowd(int size) const {
        dtCrowd* c = dtAllocCrowd();
        c->init(size, settings.maxAgentRadius, mesh.mesh);
        // A coarse adaptive sampling: crowds of clones and enemies stay readable with it and it
        // costs a fraction of Detour's default pattern.
        dtObstacleAvoidanceParams p = *c->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 1;
        p.adaptiveDepth = 1;
        c->setObstacleAvoidanceParams(0, &p);
        return c;
    }

    // Moves every agent into a crowd twice the size, in the order the old crowd held them (Detour
    // fills its first free slot), keeping positions and velocities; paths are planned anew.
    bool Grow() {
        if (settings.maxAgents > 0 && capacity >= settings.maxAgents) return false;
        const int size = settings.maxAgents > 0 ? std::min(capacity * 2, settings.maxAgents) : capacity * 2;
        dtCrowd* bigger = NewCrowd(size);
        std::vector<std::uint32_t> slots(static_cast<std::size_t>(size), 0);
        for (int i = 0; i < capacity; ++i) {
            const dtCrowdAgent* old = crowd->getAgent(i);
            if (!old->active) continue;
            const int idx = bigger->addAgent(old->npos, &old->params);
            const std::uint32_t slot = slotOfCrowdIndex[static_cast<std::size_t>(i)];
            agents[slot].crowdIndex = idx;
            agents[slot].parked = false;
            if (idx < 0) continue;  // the old spot left the mesh: the agent is off it now
            dtCrowdAgent* moved = bigger->getEditableAgent(idx);
            dtVcopy(moved->vel, old->vel);
            dtVcopy(moved->dvel, old->dvel);
            dtVcopy(moved->nvel, old->nvel);
            slots[static_cast<std::size_t>(idx)] = slot;
        }
        dtFreeCrowd(crowd);
        crowd = bigger;
        capacity = size;
        slotOfCrowdIndex = std::move(slots);
        woken.reserve(static_cast<std::size_t>(capacity * DT_CROWDAGENT_MAX_NEIGHBOURS));
        for (Agent& a : agents)
            if (a.alive) Request(a);
        return true;
    }

    Agent* Get(NavAgentId id) {
        if (id.index >= agents.size()) return nullptr;
        Agent& a = agents[id.index];
        return a.alive && a.generation == id.generation ? &a : nullptr;
    }
    const Agent* Get(NavAgentId id) const { return const_cast<Impl*>(this)->Get(id); }

    dtCrowdAgentParams CrowdParams(const NavAgentParams& p) const {
        dtCrowdAgentParams c{};
        c.radius = p.radius;
        c.height = p.height;
        c.maxAcceleration = p.acceleration;
        c.maxSpeed = p.speed;
        c.collisionQueryRange = p.radius * 6.0f;
        c.pathOptimizationRange = p.radius * 30.0f;
        c.separationWeight = 2.0f;
        // no per-frame visibility raycast: the corridor's corners are already string-pulled
        c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_TOPO;
        c.obstacleAvoidanceType = 0;
        c.queryFilterType = 0;
        return c;
    }

    enum class Joined { Yes, OffTheMesh, CrowdFull };

    Joined Join(Agent& a, std::uint32_t slot, const glm::vec3& position) {
        dtPolyRef ref = 0;
        float nearest[3];
        mesh.query->findNearestPoly(&position.x, &settings.queryExtents.x, &mesh.filter, &ref, nearest);
        if (!ref) return Joined::OffTheMesh;
        dtCrowdAgentParams p = CrowdParams(a.params);
        int idx = crowd->addAgent(nearest, &p);
        if (idx < 0 && Grow()) idx = crowd->addAgent(nearest, &p);
        if (idx < 0) {
            // an agent moved while refused asks again every frame: say it once for the crowd
            if (!reportedFull)
                Log::Error("NavMeshAgent| the crowd is full (" + std::to_string(settings.maxAgents) +
                           " agents); agents beyond it stay put");
            reportedFull = true;
            return Joined::CrowdFull;
        }
        a.crowdIndex = idx;
        a.parked = false;
        a.position = V(nearest);
        slotOfCrowdIndex[static_cast<std::size_t>(idx)] = slot;
        return Joined::Yes;
    }

    void Leave(Agent& a) {
        if (a.crowdIndex < 0) return;
        crowd->removeAgent(a.crowdIndex);
        a.crowdIndex = -1;
    }

    bool Standing(const Agent& a) const { return !a.hasDestination || a.stopped || a.arrived; }

    // Detour itself leaves agents in the invalid state out of every step but the grid.
    void Park(Agent& a, dtCrowdAgent& ag) {
        a.parked = true;
        ag.state = DT_CROWDAGENT_STATE_INVALID;
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        ag.desiredSpeed = 0.0f;
    }
    void Unpark(Agent& a) {
        if (!a.parked) return;
        a.parked = false;
        crowd->getEditableAgent(a.crowdIndex)->state = DT_CROWDAGENT_STATE_WALKING;
    }

    // The walkers' neighbour lists are the crowd's own, found in this update; those woken here
    // still hold the lists they had when they parked, hence the two passes.
    void WakeTouched() {
        woken.clear();
        const int n = crowd->getAgentCount();
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            for (int j = 0; j < ag->nneis; ++j) {
                const int k = ag->neis[j].idx;
                const float reach = ag->params.radius + crowd->getAgent(k)->params.radius + kWakeMargin;
                if (ag->neis[j].dist < reach * reach) woken.push_back(k);
            }
        }
        for (int k : woken) {
            Agent& a = agents[slotOfCrowdIndex[static_cast<std::size_t>(k)]];
            a.awake = kWakeHold;
            Unpark(a);
        }
    }

    void Request(Agent& a) {
        if (a.crowdIndex < 0 || Standing(a)) return;
        Unpark(a);
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
        // a target that moved a little slides the end of the path along the mesh: following a
        // walking target then costs no path search
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan &&
            dtVdist(ag->targetPos, &a.destination.x) < settings.retargetSlide &&
            ag->corridor.moveTargetPosition(&a.destination.x, mesh.query, &mesh.filter) &&
            dtVdist(ag->corridor.getTarget(), &a.destination.x) < 0.1f) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            return;
        }
        crowd->requestMoveTarget(a.crowdIndex, a.destinationRef, &a.destination.x);
    }

    float Remaining(const Agent& a) const {
        if (!a.hasDestination || a.arrived) return 0.0f;
        if (a.crowdIndex < 0) return glm::distance(a.position, a.destination);
        const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
        glm::vec3 at = V(ag->npos);
        float d = 0.0f;
        bool reachesEnd = false;
        for (int i = 0; i < ag->ncorners; ++i) {
            glm::vec3 c = V(&ag->cornerVerts[i * 3]);
            d += glm::distance(at, c);
            at = c;
            reachesEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
        }
        if (!reachesEnd) d += glm::distance(at, a.destination);
        return d;
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings)
    : impl_(std::make_unique<Impl>(mesh.impl(), settings)) {}
NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::Add(const glm::vec3& position, const glm::quat& rotation, const NavAgentParams& params) {
    Impl& m = *impl_;
    const std::uint32_t slot = m.freeSlots.Take(m.agents);
    Impl::Agent& a = m.agents[slot];
    const std::uint32_t generation = FreeSlots::NextGeneration(a.generation);
    a = Impl::Agent{};
    a.generation = generation;
    a.alive = true;
    a.position = position;
    a.rotation = rotation;
    a.params = params;
    ++m.liveCount;
    if (m.Join(a, slot, position) == Impl::Joined::OffTheMesh) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "NavMeshAgent| agent at (%.2f, %.2f, %.2f) is not on the navigation mesh; it stays put",
                      position.x, position.y, position.z);
        Log::Error(line);
    }
    return {slot, a.generation};
}

void NavCrowd::Remove(NavAgentId id) {
    Impl& m = *impl_;
    Impl::Agent* a = m.Get(id);
    if (!a) return;
    m.Leave(*a);
    a->alive = false;
    --m.liveCount;
    m.freeSlots.Give(id.index);
}

bool NavCrowd::Contains(NavAgentId id) const {
    return impl_->Get(id) != nullptr;
}
bool NavCrowd::IsOnMesh(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a && a->crowdIndex >= 0;
}
std::size_t NavCrowd::AgentCount() const {
    return impl_->liveCount;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Impl::Agent* a = impl_->Get(id);
    if (!a) return;
    a->params = params;
    if (a->crowdIndex >= 0) {
        dtCrowdAgentParams p = impl_->CrowdParams(params);
        impl_->crowd->updateAgentParameters(a->crowdIndex, &p);
    }
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& point) {
    Impl& m = *impl_;
    Impl::Agent* a = m.Get(id);
    if (!a || a->crowdIndex < 0) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    m.mesh.query->findNearestPoly(&point.x, &m.settings.queryExtents.x, &m.mesh.filter, &ref, nearest);
    if (!ref) return false;
    a->hasDestination = true;
    a->arrived = false;
    a->destination = V(nearest);
    a->destinationRef = ref;
    m.Request(*a);
    return true;
}

std::optional<glm::vec3> NavCrowd::Destination(NavAgentId id) const {
    auto* a = impl_->Get(id);
    if (!a || !a->hasDestination) return std::nullopt;
    return a->destination;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    Impl& m = *impl_;
    Impl::Agent* a = m.Get(id);
    if (!a || a->stopped == stopped) return;
    a->stopped = stopped;
    if (a->crowdIndex < 0) return;
    if (stopped) {
        m.crowd->resetMoveTarget(a->crowdIndex);
    } else {
        m.Request(*a);
    }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a && a->stopped;
}

void NavCrowd::Move(NavAgentId id, const glm::vec3& offset, bool wakes) {
    Impl& m = *impl_;
    Impl::Agent* a = m.Get(id);
    if (!a || a->crowdIndex < 0) return;
    // a runner is not standing still: the crowd shoves it and steps aside for it again
    if (wakes) {
        m.Unpark(*a);
        a->awake = kWakeHold;
    }
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex);
    float target[3] = {ag->npos[0] + offset.x, ag->npos[1] + offset.y, ag->npos[2] + offset.z};
    ag->corridor.movePosition(target, m.mesh.query, &m.mesh.filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    a->position = V(ag->npos);
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    Impl& m = *impl_;
    Impl::Agent* a = m.Get(id);
    if (!a) return false;
    m.Leave(*a);
    a->position = position;
    if (m.Join(*a, id.index, position) != Impl::Joined::Yes) return false;
    m.Request(*a);
    return true;
}

void NavCrowd::SetRotation(NavAgentId id, const glm::quat& rotation) {
    if (Impl::Agent* a = impl_->Get(id)) a->rotation = rotation;
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a ? a->position : glm::vec3(0.0f);
}
glm::quat NavCrowd::Rotation(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a ? a->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    auto* a = impl_->Get(id);
    if (!a || a->crowdIndex < 0) return glm::vec3(0.0f);
    return V(impl_->crowd->getAgent(a->crowdIndex)->vel);
}
bool NavCrowd::HasPath(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a && a->hasDestination && !a->arrived;
}
bool NavCrowd::IsParked(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a && a->parked;
}
float NavCrowd::RemainingDistance(NavAgentId id) const {
    auto* a = impl_->Get(id);
    return a ? impl_->Remaining(*a) : 0.0f;
}

void NavCrowd::Update(float dt) {
    Impl& m = *impl_;
    if (dt <= 0.0f) return;
    m.crowd->update(dt, nullptr);
    const int n = m.crowd->getAgentCount();
    for (int i = 0; i < n; ++i) {
        dtCrowdAgent* ag = m.crowd->getEditableAgent(i);
        if (!ag->active) continue;
        Impl::Agent& a = m.agents[m.slotOfCrowdIndex[static_cast<std::size_t>(i)]];
        if (a.parked) continue;
        a.position = V(ag->npos);
        if (!m.Standing(a) && m.Remaining(a) <= std::max(a.params.stoppingDistance, kArrived)) {
            a.arrived = true;
            m.crowd->resetMoveTarget(i);
        }
        glm::vec2 flat(ag->vel[0], ag->vel[2]);
        const float speed2 = glm::dot(flat, flat);
        a.awake -= dt;
        if (a.awake <= 0.0f && m.Standing(a) && ag->state == DT_CROWDAGENT_STATE_WALKING && speed2 < kParkSpeed * kParkSpeed) {
            m.Park(a, *ag);
            continue;
        }
        if (speed2 > kTurnSpeed * kTurnSpeed) {
            glm::quat facing = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
            a.rotation = RotateTowards(a.rotation, facing, a.params.angularSpeed * dt);
        }
    }
    m.WakeTouched();
}

void NavCrowd::DebugPaths(std::vector<glm::vec3>& out) const {
    const Impl& m = *impl_;
    const int n = m.crowd->getAgentCount();
    for (int i = 0; i < n; ++i) {
        const dtCrowdAgent* ag = m.crowd->getAgent(i);
        if (!ag->active || ag->targetState == DT_CROWDAGENT_TARGET_NONE) continue;
        glm::vec3 at = V(ag->npos);
        for (int c = 0; c < ag->ncorners; ++c) {
            glm::vec3 next = V(&ag->cornerVerts[c * 3]);
            out.push_back(at);
            out.push_back(next);
            at = next;
        }
    }
}

}  // namespace engine
