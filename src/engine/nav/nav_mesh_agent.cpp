/*
 * Passes an agent's requests to the crowd that steers it, and lists components with the current
 * navigation module while they are enabled. Calls that need the crowd go through CrowdOf, which
 * may build the mesh first, and give a neutral result when the agent has not joined. Move and Warp
 * also copy the crowd's position back to the object.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/nav/nav_module.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
// The crowd the agent is in; building a mesh that is due first (that is when agents join).
NavCrowd* CrowdOf(const NavMeshAgent& a) {
    NavModule* m = NavModule::Current();
    NavCrowd* c = m ? m->crowd() : nullptr;
    // The id is tested after crowd(), because a rebuild there resets the handles and gives out new
    // ids.
    return c && a.handle.id ? c : nullptr;
}
}  // namespace

NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.radius = radius;
    p.height = height;
    p.stoppingDistance = stoppingDistance;
    return p;
}

bool NavMeshAgent::SetDestination(glm::vec3 point) {
    NavCrowd* c = CrowdOf(*this);
    return c && handle.id && c->SetDestination(handle.id, point);
}

glm::vec3 NavMeshAgent::destination() const {
    NavCrowd* c = CrowdOf(*this);
    auto d = c && handle.id ? c->Destination(handle.id) : std::nullopt;
    // Outside the crowd, or with no destination known, the agent's own position stands in, or the
    // origin without a transform.
    return d ? *d : (transform() ? transform()->position() : glm::vec3(0.0f));
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Stored before the crowd is asked for: the flag outlives any crowd, and a rebuild started by
    // CrowdOf already joins the agent with the new value.
    stopped_ = stopped;
    if (NavCrowd* c = CrowdOf(*this); c && handle.id) c->SetStopped(handle.id, stopped);
}

void NavMeshAgent::Move(glm::vec3 offset) {
    NavCrowd* c = CrowdOf(*this);
    if (!c || !handle.id || !c->IsOnMesh(handle.id)) return;
    c->Move(handle.id, offset);
    transform()->SetPosition(c->Position(handle.id));
    // Recording the version marks this move as the agent's own, so the module's next Update does
    // not take it for an outside one.
    handle.poseVersion = transform()->poseVersion();
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    NavCrowd* c = CrowdOf(*this);
    if (!c || !handle.id || !c->Warp(handle.id, position)) return false;
    transform()->SetPosition(c->Position(handle.id));
    handle.poseVersion = transform()->poseVersion();
    return true;
}

glm::vec3 NavMeshAgent::velocity() const {
    NavCrowd* c = CrowdOf(*this);
    return c && handle.id ? c->Velocity(handle.id) : glm::vec3(0.0f);
}
bool NavMeshAgent::hasPath() const {
    NavCrowd* c = CrowdOf(*this);
    return c && handle.id && c->HasPath(handle.id);
}
float NavMeshAgent::remainingDistance() const {
    NavCrowd* c = CrowdOf(*this);
    // Zero also stands for an agent outside the crowd, so it does not by itself mean arrival.
    return c && handle.id ? c->RemainingDistance(handle.id) : 0.0f;
}
bool NavMeshAgent::isOnNavMesh() const {
    NavCrowd* c = CrowdOf(*this);
    return c && handle.id && c->IsOnMesh(handle.id);
}

void NavMeshAgent::OnEnable() {
    if (NavModule* m = NavModule::Current()) m->Add(*this);
}
void NavMeshAgent::OnDisable() {
    if (NavModule* m = NavModule::Current()) m->Remove(*this);
}
void NavMeshStatic::OnEnable() {
    if (NavModule* m = NavModule::Current()) m->Add(*this);
}
void NavMeshStatic::OnDisable() {
    if (NavModule* m = NavModule::Current()) m->Remove(*this);
}
void NavMeshBuildSettings::OnEnable() {
    if (NavModule* m = NavModule::Current()) m->Add(*this);
}
void NavMeshBuildSettings::OnDisable() {
    if (NavModule* m = NavModule::Current()) m->Remove(*this);
}

}  // namespace engine
