/*
 * Keeps each collider in a slot whose index is shared by the collider table, the broad-phase
 * trees, the pair lists and Bullet's user index. The trees know every live collider and answer
 * queries; Bullet's world gets a collider through Join and gives it up through Leave. Step carries
 * data round the loop: queued layer changes go to Bullet, nearby solids are joined, Bullet moves
 * the bodies, their poses return to the trees, and trigger changes become events. Events pile up
 * across steps and removals until ClearEvents. Public calls resolve their handle first, and a
 * stale one yields a neutral value or does nothing.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/internal/free_slots.h"
#include "engine/physics/internal/broad_phase.h"
#include "engine/physics/internal/shape_math.h"
#include "engine/physics/internal/trigger_pairs.h"

namespace engine {
namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last and glm's takes it first, so both conversions spell out the
// components; passing them straight through would give a different rotation.
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ShapeKind::Capsule: {
            float r = std::max(s.radius, 1e-4f);
            // Bullet measures a capsule between its cap centres, without the caps: height 2 and
            // radius 0.5 give 1 here. A height below two radii gives 0, which leaves a sphere.
            float h = std::max(0.0f, s.height - 2.0f * r);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ShapeKind::Box:
            // Bullet's box takes half extents, so an edge of 1 becomes 0.5. The absolute value
            // lets a negative size stand for the same box, and the floor keeps a flat one from
            // having no thickness.
            return std::make_unique<btBoxShape>(Bt(glm::max(glm::abs(s.size) * 0.5f, glm::vec3(1e-4f))));
    }
    return nullptr;
}

}  // namespace

// Our trees (the broad phase) pair every trigger with the solids and bodies near it, and every
// solid without a body with the bodies near it. The simulation (Bullet's world) holds the bodies,
// and a body-less solid only while a body is near it: Bullet never hears of a crowd walking about.
struct PhysicsWorld::Impl : btOverlapFilterCallback, PairSink {
    // One slot of the table, found by ColliderId::index. `shape` is declared before `object` so
    // that the object, which points at the shape, is destroyed first.
    struct Collider {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies; none for plain triggers
        ShapeDesc desc;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        void* user = nullptr;
        std::uint32_t generation = 0;
        // Means something only while `dynamic` is set; RemoveCollider uses it to take the body out
        // of the list without a search.
        std::uint32_t bodyIndex = 0;  // in `bodies`
        // Lags behind the layer in the trees between SetLayer and the next step, when
        // ApplyLayerChanges brings the two together.
        int appliedLayer = 0;         // what the simulation filtered its pairs with
        bool trigger = false;
        bool dynamic = false;
        bool alive = false;
        bool layerDirty = false;
        bool simulated = false;  // in Bullet's world
    };
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        // Either object's flag is enough to drop the pair before any contact is computed. Build
        // sets the flag on triggers that carry a body.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
                return false;
            return btCollisionDispatcher::needsCollision(a, b);
        }
    };

    PhysicsSettings settings;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet keeps plain pointers to the four members above, so they must be declared first: they
    // are then built before the world and destroyed after it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Collider> colliders;
    FreeSlots freeSlots;
    std::size_t liveCount = 0;
    std::size_t simulatedCount = 0;
    BroadPhase broad;
    TriggerPairs triggerPairs;
    ColliderPairs bodyPairs;  // (body, body-less solid)
    std::vector<std::uint32_t> bodies;
    std::vector<TriggerChange> changes;
    std::vector<TriggerEvent> events;
    std::vector<std::uint32_t> dirtyLayers;
    // Candidate list of the const queries, kept between calls to reuse its memory. Each query
    // overwrites it, so queries on one world must not run at the same time.
    mutable std::vector<std::uint32_t> scratch;

    explicit Impl(const PhysicsSettings& s) : settings(s) {
        world.setGravity(Bt(s.gravity));
        // From here the pair cache asks needBroadphaseCollision instead of comparing groups and
        // masks. It holds a plain pointer to this object, which therefore has to stay at its
        // address.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
    }

    ~Impl() override {
        // `colliders` is declared after `world` and so dies before it. Taking every object out
        // first keeps Bullet from holding pointers to destroyed ones.
        for (std::uint32_t slot = 0; slot < colliders.size(); ++slot) Leave(slot);
    }

    static std::uint32_t Slot(const btBroadphaseProxy* p) {
        return static_cast<std::uint32_t>(
            static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex());
    }

    // A handle resolves only while its slot is alive with the same generation. The pointer leads
    // into a vector that AddCollider can grow, so don't keep it across that call.
    Collider* Get(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        Collider& c = colliders[id.index];
        return c.alive && c.generation == id.generation ? &c : nullptr;
    }
    const Collider* Get(ColliderId id) const { return const_cast<Impl*>(this)->Get(id); }
    ColliderId IdOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }

    // Simulation pairs only where a body can be pushed, on layers that collide.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Collider& a = colliders[Slot(p0)];
        const Collider& b = colliders[Slot(p1)];
        if (a.trigger || b.trigger) return false;
        // Reads the applied layer, not the one in the trees, so Bullet's pairs stay consistent
        // until the collider is re-added.
        if (!settings.matrix.Collides(a.appliedLayer, b.appliedLayer)) return false;
        return a.dynamic || b.dynamic;
    }

    void TriggerPair(std::uint32_t trigger, std::uint32_t other) override {
        triggerPairs.Add(trigger, other);
    }
    // The pair has to be recorded before Join, because Join asks WantsSimulation, which looks for
    // the solid's pairs.
    void BodyPair(std::uint32_t body, std::uint32_t solid) override {
        bodyPairs.Add(body, solid);
        Join(solid);
    }

    // Bodies are always simulated; a solid without one while a body is near it.
    bool WantsSimulation(std::uint32_t slot) const {
        // A trigger with a body is simulated too, since the body still has to move; a plain
        // trigger has no Bullet object and must never get past this test.
        const Collider& c = colliders[slot];
        return c.dynamic || (!c.trigger && bodyPairs.First(slot) != ColliderPairs::kNone);
    }
    // Does nothing for a collider that is already in or has no reason to be, so callers needn't
    // check. The early return also keeps `simulatedCount` right.
    void Join(std::uint32_t slot) {
        Collider& c = colliders[slot];
        if (c.simulated || !WantsSimulation(slot)) return;
        // The layer was masked to 0..31, so the shift stays within 32 bits. The mask of -1 accepts
        // every group; the filter callback makes the real choice.
        const int group = 1 << c.appliedLayer;
        if (c.dynamic) {
            world.addRigidBody(static_cast<btRigidBody*>(c.object.get()), group, -1);
        } else {
            c.object->setWorldTransform(ShapeTransform(c));  // poses skip it outside the simulation
            world.addCollisionObject(c.object.get(), group, -1);
        }
        c.simulated = true;
        ++simulatedCount;
    }
    // The counterpart of Join, harmless when the collider is already out. The Bullet object itself
    // lives on and can be joined again.
    void Leave(std::uint32_t slot) {
        Collider& c = colliders[slot];
        if (!c.simulated) return;
        if (c.dynamic) {
            world.removeRigidBody(static_cast<btRigidBody*>(c.object.get()));
        } else {
            world.removeCollisionObject(c.object.get());
        }
        c.simulated = false;
        --simulatedCount;
    }

    void EndBodyPair(std::uint32_t pair) {
        // Read the solid before removing the pair, since the index no longer stands for this pair
        // afterwards. The solid stays simulated while another body is still paired with it.
        const std::uint32_t solid = bodyPairs[pair].b;
        bodyPairs.Remove(pair);
        if (bodyPairs.First(solid) == ColliderPairs::kNone) Leave(solid);
    }
    // A solid leaves the simulation once no body is near it on a layer it collides with.
    void UpdateBodyPairs() {
        // `i` advances only past a pair that is kept: after a removal another pair may stand at
        // the same index and needs its own test.
        for (std::uint32_t i = 0; i < bodyPairs.size();) {
            const Proxy& body = broad[bodyPairs[i].a];
            const Proxy& solid = broad[bodyPairs[i].b];
            if (LeavesTouch(body, solid) && settings.matrix.Collides(body.layer, solid.layer)) {
                ++i;
            } else {
                EndBodyPair(i);
            }
        }
    }

    // Handles and user pointers are read here, not when the change was found, so this must run
    // before either collider's slot is cleared.
    void Emit() {
        for (const TriggerChange& c : changes)
            events.push_back({c.enter ? TriggerEvent::Kind::Enter : TriggerEvent::Kind::Leave,
                              IdOf(c.trigger), IdOf(c.other), colliders[c.trigger].user,
                              colliders[c.other].user});
        changes.clear();
    }

    // Bullet places a shape by its own centre, not the object's origin. With the object at 0,
    // `center` (0, 1, 0) and a turn of 90 degrees about z, the shape sits at (-1, 0, 0).
    btTransform ShapeTransform(const Collider& c) const {
        return btTransform(Bt(c.rotation), Bt(c.position + c.rotation * c.desc.center));
    }
    WorldShape Placed(const Collider& c) const { return PlaceShape(c.desc, c.position, c.rotation); }
    // Trigger wins over body: a trigger with a body is listed in `bodies` and simulated, but to
    // the trees it is a trigger and draws no solids into the simulation.
    ProxyKind KindOf(const Collider& c) const {
        if (c.trigger) return ProxyKind::Trigger;
        return c.dynamic ? ProxyKind::Body : ProxyKind::Solid;
    }

    // Needs `desc`, the pose and `trigger` filled in already. A body gets a rigid body, a solid a
    // kinematic object, and a plain trigger only its shape, so `object` may be null.
    void Build(Collider& c, std::uint32_t slot, const BodyDesc* body) {
        c.shape = MakeShape(c.desc);
        c.dynamic = body != nullptr;
        if (body) {
            // Bullet reads a mass of 0 as a static object, which would never move, hence the
            // floor.
            float mass = std::max(body->mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            c.shape->calculateLocalInertia(mass, inertia);
            // No motion state is given: the start pose goes in directly and ReadBodyPose fetches
            // the result after each step.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape.get(), inertia);
            info.m_startWorldTransform = ShapeTransform(c);
            info.m_linearDamping = body->linearDamping;
            info.m_angularDamping = body->angularDamping;
            c.object = std::make_unique<btRigidBody>(info);
            ApplyBody(c, *body);
        } else if (!c.trigger) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setWorldTransform(ShapeTransform(c));
            c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            // An active kinematic object wakes the bodies touching it, so a body at rest on a
            // solid reacts when that solid moves.
            c.object->setActivationState(DISABLE_DEACTIVATION);
        }
        if (c.trigger && c.object) {
            c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        if (c.object) c.object->setUserIndex(static_cast<int>(slot));
    }

    // Serves both Build and SetBody, so it sets every property again. Inertia comes from the
    // current shape, which must already exist.
    void ApplyBody(Collider& c, const BodyDesc& body) {
        auto* rb = static_cast<btRigidBody*>(c.object.get());
        float mass = std::max(body.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        c.shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        // setMassProps changes only the inertia in the body's own frame; this refreshes the
        // world-space one the solver uses.
        rb->updateInertiaTensor();
        rb->setDamping(body.linearDamping, body.angularDamping);
        // Bullet scales motion per world axis by these factors: freezing only y gives (1, 0, 1).
        auto factor = [](glm::bvec3 frozen) {
            return btVector3(frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f);
        };
        rb->setLinearFactor(factor(body.freezePosition));
        rb->setAngularFactor(factor(body.freezeRotation));
        if (body.useGravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            // Bullet stores gravity as a force, acceleration times mass, so this has to come after
            // setMassProps.
            rb->setGravity(world.getGravity());
        } else {
            // Without the flag, addRigidBody would hand the body the world's gravity again
            // whenever Join re-adds it.
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        rb->activate(true);
    }

    btRigidBody* Body(ColliderId id) {
        Collider* c = Get(id);
        return c && c->dynamic ? static_cast<btRigidBody*>(c->object.get()) : nullptr;
    }

    // Object pose of a body from where the simulation put its shape.
    void ReadBodyPose(std::uint32_t slot) {
        Collider& c = colliders[slot];
        const btTransform& t = c.object->getWorldTransform();
        // Undoes ShapeTransform. The rotation has to be stored first, because the offset
        // subtracted from the shape's centre is turned by it.
        c.rotation = Glm(t.getRotation());
        c.position = Glm(t.getOrigin()) - c.rotation * c.desc.center;
        broad.Place(slot, Placed(c));
    }

    void ApplyLayerChanges() {
        for (std::uint32_t slot : dirtyLayers) {
            Collider& c = colliders[slot];
            // An entry can be stale: its collider may be gone, or its slot reused, which resets
            // the flag. If a slot is listed twice, the first entry clears the flag and the second
            // is skipped.
            if (!c.alive || !c.layerDirty) continue;
            c.layerDirty = false;
            // A layer changed and then changed back, say 0 to 3 to 0 between steps, needs no
            // re-adding.
            if (c.appliedLayer == broad[slot].layer) continue;
            // re-adding refilters the simulation's pairs
            Leave(slot);
            c.appliedLayer = broad[slot].layer;
            Join(slot);
        }
        dirtyLayers.clear();
    }

    void FindNewPairs() { broad.FindNewPairs(settings.matrix, triggerPairs.pairs(), bodyPairs, *this); }

    bool Passes(QueryTriggers wanted) const {
        if (wanted == QueryTriggers::Default) return settings.queriesHitTriggers;
        return wanted == QueryTriggers::Collide;
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

void PhysicsWorld::SetMatrix(const CollisionMatrix& matrix) {
    Impl& m = *impl_;
    m.settings.matrix = matrix;
    // a setup call: refilter the simulation's pairs now, look for every other pair afresh
    for (std::uint32_t slot = 0; slot < m.colliders.size(); ++slot) {
        if (!m.colliders[slot].alive) continue;
        // Bullet consults the filter when two bounds begin to overlap, not for pairs it already
        // has, so each collider goes out and comes back. Solids whose body the new matrix rules
        // out return here too and leave in the next step's UpdateBodyPairs.
        m.Leave(slot);
        m.Join(slot);
    }
    m.broad.MoveAll();
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc, const BodyDesc* body) {
    Impl& m = *impl_;
    const std::uint32_t slot = m.freeSlots.Take(m.colliders);
    Impl::Collider& c = m.colliders[slot];
    // A slot is reused whole: nothing of its last collider (a body's flag, above all) may stay.
    const std::uint32_t generation = FreeSlots::NextGeneration(c.generation);
    c = Impl::Collider{};
    c.generation = generation;
    c.desc = desc.shape;
    c.position = desc.position;
    c.rotation = desc.rotation;
    c.user = desc.user;
    // Wraps into 0..31, so 32 becomes 0 and -1 becomes 31; SetLayer masks the same way.
    c.appliedLayer = desc.layer & 31;
    c.trigger = desc.isTrigger;
    m.Build(c, slot, body);
    c.alive = true;
    ++m.liveCount;
    if (c.dynamic) {
        c.bodyIndex = static_cast<std::uint32_t>(m.bodies.size());
        m.bodies.push_back(slot);
    }
    m.broad.Add(slot, m.KindOf(c), c.appliedLayer, m.Placed(c));
    // Only a body enters the simulation here. A new solid has no pairs yet and waits for the next
    // step to find a body near it.
    m.Join(slot);
    return {slot, c.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& m = *impl_;
    Impl::Collider* c = m.Get(id);
    if (!c) return;
    const std::uint32_t slot = id.index;
    // Order matters from here on: Bullet lets go of the object first, then the leave events are
    // written while `user` is still set, and the slot is given back last.
    m.Leave(slot);
    m.triggerPairs.EndAll(slot, m.changes);
    m.Emit();
    while (m.bodyPairs.First(slot) != ColliderPairs::kNone) m.EndBodyPair(m.bodyPairs.First(slot));
    m.broad.Remove(slot);
    if (c->dynamic) {
        // The last body fills the gap. Removing slot 4 from {4, 7, 9} leaves {9, 7}, and slot 9
        // now records index 0. If the removed body is the last one, it just overwrites itself.
        m.bodies[c->bodyIndex] = m.bodies.back();
        m.colliders[m.bodies.back()].bodyIndex = c->bodyIndex;
        m.bodies.pop_back();
    }
    // The object points at the shape, so it goes first. The generation stays in the slot for
    // AddCollider to move on from.
    c->object.reset();
    c->shape.reset();
    c->alive = false;
    c->user = nullptr;
    --m.liveCount;
    m.freeSlots.Give(slot);
}

bool PhysicsWorld::Contains(ColliderId id) const {
    return impl_->Get(id) != nullptr;
}
std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->liveCount;
}

void* PhysicsWorld::User(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c ? c->user : nullptr;
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c && c->trigger;
}
bool PhysicsWorld::IsDynamic(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c && c->dynamic;
}
int PhysicsWorld::Layer(ColliderId id) const {
    // Taken from the trees, so a change by SetLayer shows at once. A stale handle gives 0, which
    // is also a valid layer.
    return impl_->Get(id) ? impl_->broad[id.index].layer : 0;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl& m = *impl_;
    Impl::Collider* c = m.Get(id);
    if (!c || m.broad[id.index].layer == (layer & 31)) return;
    m.broad.SetLayer(id.index, layer & 31);
    // The flag keeps the slot from being queued again however often the layer changes before the
    // next step.
    if (!c->layerDirty) {
        c->layerDirty = true;
        m.dirtyLayers.push_back(id.index);
    }
}

void PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape) {
    Impl& m = *impl_;
    Impl::Collider* c = m.Get(id);
    if (!c) return;
    // Taken out before the shape changes, so Bullet drops the pairs it set up for the old shape
    // and builds new ones after Join.
    m.Leave(id.index);
    c->desc = shape;
    // The old shape has to outlive the swap, since the Bullet object points at it until
    // setCollisionShape; it is freed when the function returns.
    std::unique_ptr<btCollisionShape> old = std::move(c->shape);
    c->shape = MakeShape(shape);
    if (c->object) {
        c->object->setCollisionShape(c->shape.get());
        c->object->setWorldTransform(m.ShapeTransform(*c));
    }
    if (c->dynamic) {
        auto* rb = static_cast<btRigidBody*>(c->object.get());
        btVector3 inertia(0, 0, 0);
        // The mass is kept and only its distribution over the new shape is worked out again.
        float mass = rb->getMass();
        c->shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
    }
    m.broad.Place(id.index, m.Placed(*c));
    m.Join(id.index);
}

glm::vec3 PhysicsWorld::Position(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c ? c->position : glm::vec3(0.0f);
}
glm::quat PhysicsWorld::Rotation(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c ? c->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& m = *impl_;
    Impl::Collider* c = m.Get(id);
    if (!c) return;
    c->position = position;
    c->rotation = rotation;
    // A solid outside the simulation skips the Bullet update; Join writes its current pose when a
    // body comes near. The trees are updated either way, so queries see the move at once.
    if (c->simulated) {
        btTransform t = m.ShapeTransform(*c);
        c->object->setWorldTransform(t);
        if (c->dynamic) {
            auto* rb = static_cast<btRigidBody*>(c->object.get());
            // Bullet keeps a second pose for interpolation, which would otherwise still be the one
            // before the teleport. The velocity is left as it was.
            rb->setInterpolationWorldTransform(t);
            rb->activate(true);
        }
    }
    m.broad.Place(id.index, m.Placed(*c));
}

void PhysicsWorld::SetBody(ColliderId id, const BodyDesc& body) {
    if (!impl_->Body(id)) return;
    impl_->ApplyBody(*impl_->Get(id), body);
}

glm::vec3 PhysicsWorld::Velocity(ColliderId id) const {
    auto* rb = impl_->Body(id);
    return rb ? Glm(rb->getLinearVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetVelocity(ColliderId id, const glm::vec3& velocity) {
    if (auto* rb = impl_->Body(id)) {
        rb->setLinearVelocity(Bt(velocity));
        rb->activate(true);
    }
}
void PhysicsWorld::AddForce(ColliderId id, const glm::vec3& force) {
    if (auto* rb = impl_->Body(id)) {
        rb->applyCentralForce(Bt(force));
        // A sleeping body would not respond to the force, so it is woken. Forces from several
        // calls add up until the step uses them.
        rb->activate(true);
    }
}
void PhysicsWorld::AddImpulse(ColliderId id, const glm::vec3& impulse) {
    if (auto* rb = impl_->Body(id)) {
        rb->applyCentralImpulse(Bt(impulse));
        rb->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    // Nothing happens without time to simulate: layer changes stay queued and no events are made.
    if (dt <= 0.0f) return;
    // Must precede the pair search, which may join solids: they have to enter Bullet under their
    // current layer.
    m.ApplyLayerChanges();
    // the simulation sees the solids near a body where everything stands now
    m.FindNewPairs();
    // Dropping pairs after finding new ones lets a solid that passes from one body to another stay
    // in the simulation instead of leaving and rejoining.
    m.UpdateBodyPairs();
    // Zero substeps makes Bullet advance once by exactly `dt`, with no time carried over to the
    // next call.
    m.world.stepSimulation(dt, 0, dt);
    for (std::uint32_t slot : m.bodies)
        if (m.colliders[slot].object->isActive()) m.ReadBodyPose(slot);
    m.broad.Optimize();
    // Searched again because the bodies have moved, so the trigger events describe the poses after
    // the step.
    m.FindNewPairs();
    m.triggerPairs.Update(m.broad, m.settings.matrix, m.changes);
    m.Emit();
}

const std::vector<TriggerEvent>& PhysicsWorld::Events() const {
    return impl_->events;
}
void PhysicsWorld::ClearEvents() {
    impl_->events.clear();
}

PhysicsStats PhysicsWorld::Stats() const {
    const Impl& m = *impl_;
    PhysicsStats s;
    s.colliders = m.liveCount;
    s.triggerPairs = m.triggerPairs.pairs().size();
    s.touchingPairs = m.triggerPairs.Touching();
    s.triggerPairsMade = m.triggerPairs.made();
    s.simulated = m.simulatedCount;
    return s;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers,
                                std::span<ColliderId> out) const {
    const Impl& m = *impl_;
    // The loop below writes before it checks for room, so an empty `out` must not reach it. A
    // radius of 0 is allowed and tests a point.
    if (out.empty() || radius < 0.0f || mask.value == 0) return 0;
    m.broad.Overlapping(btDbvtVolume::FromCR(Bt(center), radius), mask, m.Passes(triggers), m.scratch);
    int n = 0;
    for (std::uint32_t slot : m.scratch) {
        // The trees only compare bounds, so each candidate still has to pass the exact shape test.
        if (!ShapeOverlapsSphere(m.broad[slot].shape, center, radius)) continue;
        out[static_cast<std::size_t>(n++)] = m.IdOf(slot);
        if (n == static_cast<int>(out.size())) break;
    }
    return n;
}

std::optional<LineHit> PhysicsWorld::LineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                              QueryTriggers triggers) const {
    const Impl& m = *impl_;
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // A segment with practically no length hits nothing, even when it lies inside a collider.
    if (length <= 1e-6f || mask.value == 0) return std::nullopt;
    m.broad.Crossed(from, to, mask, m.Passes(triggers), m.scratch);
    std::optional<LineHit> best;
    // Above any t a hit can have (0 to 1), so the first hit is always taken.
    float bestT = 2.0f;
    for (std::uint32_t slot : m.scratch) {
        auto hit = SegmentMeetsShape(m.broad[slot].shape, from, to);
        // An equal t does not replace the earlier hit, so the candidates' order in `scratch`
        // settles ties.
        if (!hit || hit->t >= bestT) continue;
        bestT = hit->t;
        best = LineHit{m.IdOf(slot), m.colliders[slot].user, from + d * hit->t, hit->normal, length * hit->t};
    }
    return best;
}

}  // namespace engine
