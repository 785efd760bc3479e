#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/core/free_slots.h"
#include "engine/physics/pair_map.h"
#include "engine/physics/shape_math.h"

namespace engine {
namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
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
            float h = std::max(0.0f, s.height - 2.0f * r);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(Bt(glm::max(glm::abs(s.size) * 0.5f, glm::vec3(1e-4f))));
    }
    return nullptr;
}

std::uint64_t PairKey(std::uint32_t trigger, std::uint32_t other) {
    return (static_cast<std::uint64_t>(trigger) << 32) | other;
}

// Fat bounds let a walking collider keep its tree leaf for several steps; the exact test
// decides contact, so the slack only costs a few extra candidate pairs.
constexpr float kTreeMargin = 0.3f;

btDbvtVolume Bounds(const WorldShape& w) {
    glm::vec3 lo, hi;
    ShapeBounds(w, lo, hi);
    return btDbvtVolume::FromMM(Bt(lo), Bt(hi));
}

std::uint32_t LeafSlot(const btDbvtNode* n) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(n->data));
}

}  // namespace

// Triggers live apart from the simulation: two trees of our own (solids, triggers) pair every
// trigger with the solids near it, and only colliders whose leaf moved look for new pairs.
// The simulation (Bullet's world) holds the solids and pairs only those that can touch a body.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
    struct Collider {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
        btDbvtNode* leaf = nullptr;
        ShapeDesc desc;
        WorldShape world;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        void* user = nullptr;
        std::uint32_t generation = 0;
        int layer = 0;         // what queries and trigger tests see
        int appliedLayer = 0;  // what the simulation filtered its pairs with
        bool trigger = false;
        bool dynamic = false;
        bool alive = false;
        bool moved = false;
        bool layerDirty = false;
        bool InSimulation() const { return !trigger || dynamic; }
    };
    struct Candidate {
        std::uint32_t trigger;
        std::uint32_t other;
        bool touching;
    };
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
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
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btDbvt solids, triggers;
    // colliders per layer in each tree, so a query skips a tree that holds none of its layers
    std::array<std::array<int, kLayerCount>, 2> layerCounts{};
    std::array<std::uint32_t, 2> layersPresent{};
    mutable btNodeStack stack;

    std::vector<Collider> colliders;
    FreeSlots freeSlots;
    std::size_t liveCount = 0;
    std::vector<Candidate> candidates;
    PairMap candidateIndex;
    std::vector<TriggerEvent> events;
    std::vector<std::uint32_t> dirtyLayers;
    std::vector<std::uint32_t> movedLeaves;
    mutable std::vector<std::uint32_t> scratch;

    explicit Impl(const PhysicsSettings& s) : settings(s) {
        world.setGravity(Bt(s.gravity));
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
    }

    ~Impl() override {
        for (Collider& c : colliders)
            if (c.alive) Detach(c);
    }

    static std::uint32_t Slot(const btBroadphaseProxy* p) {
        return static_cast<std::uint32_t>(
            static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex());
    }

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
        if (!settings.matrix.Collides(a.appliedLayer, b.appliedLayer)) return false;
        return a.dynamic || b.dynamic;
    }

    void AddCandidate(std::uint32_t trigger, std::uint32_t other) {
        std::uint64_t key = PairKey(trigger, other);
        if (candidateIndex.Find(key) != PairMap::kMissing) return;
        candidateIndex.Set(key, static_cast<std::uint32_t>(candidates.size()));
        candidates.push_back({trigger, other, false});
    }

    // Leaf follows the collider's shape; a leaf that had to grow looks for new pairs next step.
    void PlaceLeaf(Collider& c, std::uint32_t slot) {
        btDbvt& tree = c.trigger ? triggers : solids;
        btDbvtVolume v = Bounds(c.world);
        bool grew;
        if (!c.leaf) {
            v.Expand(btVector3(kTreeMargin, kTreeMargin, kTreeMargin));
            c.leaf = tree.insert(v, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
            grew = true;
        } else {
            grew = tree.update(c.leaf, v, kTreeMargin);
        }
        if (grew && !c.moved) {
            c.moved = true;
            movedLeaves.push_back(slot);
        }
    }

    void FindNewPairs() {
        struct Collector : btDbvt::ICollide {
            Impl* self;
            std::uint32_t slot;
            bool isTrigger;
            void Process(const btDbvtNode* n) override {
                std::uint32_t other = LeafSlot(n);
                if (isTrigger) {
                    self->AddCandidate(slot, other);
                } else {
                    self->AddCandidate(other, slot);
                }
            }
        } collector;
        collector.self = this;
        for (std::uint32_t slot : movedLeaves) {
            Collider& c = colliders[slot];
            if (!c.alive || !c.moved) continue;
            c.moved = false;
            collector.slot = slot;
            collector.isTrigger = c.trigger;
            const btDbvt& other = c.trigger ? solids : triggers;
            other.collideTVNoStackAlloc(other.m_root, c.leaf->volume, stack, collector);
        }
        movedLeaves.clear();
    }

    void Emit(TriggerEvent::Kind kind, const Candidate& c) {
        events.push_back(
            {kind, IdOf(c.trigger), IdOf(c.other), colliders[c.trigger].user, colliders[c.other].user});
    }

    // Drops candidate i, with a leave if it was touching; the last candidate takes its place.
    void EndCandidate(std::uint32_t i) {
        Candidate c = candidates[i];
        if (c.touching) Emit(TriggerEvent::Kind::Leave, c);
        candidateIndex.Erase(PairKey(c.trigger, c.other));
        if (i + 1 != candidates.size()) {
            candidates[i] = candidates.back();
            candidateIndex.Set(PairKey(candidates[i].trigger, candidates[i].other), i);
        }
        candidates.pop_back();
    }

    void Attach(Collider& c) {
        if (!c.InSimulation()) return;
        int group = 1 << c.appliedLayer;
        if (c.dynamic) {
            world.addRigidBody(static_cast<btRigidBody*>(c.object.get()), group, -1);
        } else {
            world.addCollisionObject(c.object.get(), group, -1);
        }
    }
    void Detach(Collider& c) {
        if (!c.InSimulation()) return;
        if (c.dynamic) {
            world.removeRigidBody(static_cast<btRigidBody*>(c.object.get()));
        } else {
            world.removeCollisionObject(c.object.get());
        }
    }

    btTransform ShapeTransform(const Collider& c) const {
        return btTransform(Bt(c.rotation), Bt(c.position + c.rotation * c.desc.center));
    }

    void Build(Collider& c, std::uint32_t slot, const BodyDesc* body) {
        c.shape = MakeShape(c.desc);
        if (body) {
            float mass = std::max(body->mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            c.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape.get(), inertia);
            info.m_startWorldTransform = ShapeTransform(c);
            info.m_linearDamping = body->linearDamping;
            info.m_angularDamping = body->angularDamping;
            auto rb = std::make_unique<btRigidBody>(info);
            c.object = std::move(rb);
            c.dynamic = true;
            ApplyBody(c, *body);
        } else if (!c.trigger) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setWorldTransform(ShapeTransform(c));
            c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            c.object->setActivationState(DISABLE_DEACTIVATION);
            c.dynamic = false;
        }
        if (c.trigger && c.object) {
            c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        if (c.object) c.object->setUserIndex(static_cast<int>(slot));
        c.world = PlaceShape(c.desc, c.position, c.rotation);
    }

    void ApplyBody(Collider& c, const BodyDesc& body) {
        auto* rb = static_cast<btRigidBody*>(c.object.get());
        float mass = std::max(body.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        c.shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        rb->setDamping(body.linearDamping, body.angularDamping);
        auto factor = [](glm::bvec3 frozen) {
            return btVector3(frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f);
        };
        rb->setLinearFactor(factor(body.freezePosition));
        rb->setAngularFactor(factor(body.freezeRotation));
        if (body.useGravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(world.getGravity());
        } else {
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
    void ReadBodyPose(Collider& c, std::uint32_t slot) {
        const btTransform& t = c.object->getWorldTransform();
        c.rotation = Glm(t.getRotation());
        c.position = Glm(t.getOrigin()) - c.rotation * c.desc.center;
        c.world = PlaceShape(c.desc, c.position, c.rotation);
        PlaceLeaf(c, slot);
    }

    void ApplyLayerChanges() {
        for (std::uint32_t slot : dirtyLayers) {
            Collider& c = colliders[slot];
            if (!c.alive || !c.layerDirty) continue;
            c.layerDirty = false;
            if (c.appliedLayer == c.layer) continue;
            // re-adding refilters the simulation's pairs; trigger pairs read the layer live
            Detach(c);
            c.appliedLayer = c.layer;
            Attach(c);
        }
        dirtyLayers.clear();
    }

    void UpdateTriggers() {
        for (std::uint32_t i = 0; i < candidates.size();) {
            Candidate& c = candidates[i];
            const Collider& t = colliders[c.trigger];
            const Collider& o = colliders[c.other];
            if (!Intersect(t.leaf->volume, o.leaf->volume)) {
                EndCandidate(i);  // apart: no contact now, and none until a leaf moves again
                continue;
            }
            bool now = settings.matrix.Collides(t.layer, o.layer) && ShapesOverlap(t.world, o.world);
            if (now != c.touching) {
                c.touching = now;
                Emit(now ? TriggerEvent::Kind::Enter : TriggerEvent::Kind::Leave, c);
            }
            ++i;
        }
    }

    void CountLayer(const Collider& c, int layer, int delta) {
        int tree = c.trigger ? 1 : 0;
        layerCounts[tree][layer] += delta;
        if (layerCounts[tree][layer] > 0) {
            layersPresent[tree] |= 1u << layer;
        } else {
            layersPresent[tree] &= ~(1u << layer);
        }
    }
    bool TreeHas(bool triggerTree, LayerMask mask) const {
        return (layersPresent[triggerTree ? 1 : 0] & mask.value) != 0;
    }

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
    // a setup call: refilter every pair now
    for (auto& c : m.colliders) {
        if (!c.alive) continue;
        m.Detach(c);
        m.Attach(c);
    }
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc, const BodyDesc* body) {
    Impl& m = *impl_;
    const std::uint32_t slot = m.freeSlots.Take(m.colliders);
    Impl::Collider& c = m.colliders[slot];
    c.desc = desc.shape;
    c.position = desc.position;
    c.rotation = desc.rotation;
    c.user = desc.user;
    c.layer = c.appliedLayer = desc.layer & 31;
    c.trigger = desc.isTrigger;
    c.layerDirty = false;
    c.moved = false;
    c.generation = FreeSlots::NextGeneration(c.generation);
    m.Build(c, slot, body);
    c.alive = true;
    ++m.liveCount;
    m.Attach(c);
    m.PlaceLeaf(c, slot);
    m.CountLayer(c, c.layer, 1);
    return {slot, c.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& m = *impl_;
    Impl::Collider* c = m.Get(id);
    if (!c) return;
    m.Detach(*c);
    m.CountLayer(*c, c->layer, -1);
    (c->trigger ? m.triggers : m.solids).remove(c->leaf);
    c->leaf = nullptr;
    for (std::uint32_t i = 0; i < m.candidates.size();) {
        if (m.candidates[i].trigger == id.index || m.candidates[i].other == id.index) {
            m.EndCandidate(i);
        } else {
            ++i;
        }
    }
    c->object.reset();
    c->shape.reset();
    c->alive = false;
    c->moved = false;
    c->user = nullptr;
    --m.liveCount;
    m.freeSlots.Give(id.index);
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
    auto* c = impl_->Get(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl::Collider* c = impl_->Get(id);
    if (!c || c->layer == (layer & 31)) return;
    impl_->CountLayer(*c, c->layer, -1);
    c->layer = layer & 31;
    impl_->CountLayer(*c, c->layer, 1);
    if (!c->layerDirty) {
        c->layerDirty = true;
        impl_->dirtyLayers.push_back(id.index);
    }
}

void PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape) {
    Impl& m = *impl_;
    Impl::Collider* c = m.Get(id);
    if (!c) return;
    m.Detach(*c);
    c->desc = shape;
    std::unique_ptr<btCollisionShape> old = std::move(c->shape);
    c->shape = MakeShape(shape);
    if (c->object) {
        c->object->setCollisionShape(c->shape.get());
        c->object->setWorldTransform(m.ShapeTransform(*c));
    }
    if (c->dynamic) {
        auto* rb = static_cast<btRigidBody*>(c->object.get());
        btVector3 inertia(0, 0, 0);
        float mass = rb->getMass();
        c->shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
    }
    c->world = PlaceShape(c->desc, c->position, c->rotation);
    m.Attach(*c);
    m.PlaceLeaf(*c, id.index);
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
    if (c->object) {
        btTransform t = m.ShapeTransform(*c);
        c->object->setWorldTransform(t);
        if (c->dynamic) {
            auto* rb = static_cast<btRigidBody*>(c->object.get());
            rb->setInterpolationWorldTransform(t);
            rb->activate(true);
        }
    }
    c->world = PlaceShape(c->desc, c->position, c->rotation);
    m.PlaceLeaf(*c, id.index);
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
    if (dt <= 0.0f) return;
    m.ApplyLayerChanges();
    m.world.stepSimulation(dt, 0, dt);
    for (std::uint32_t i = 0; i < m.colliders.size(); ++i) {
        Impl::Collider& c = m.colliders[i];
        if (c.alive && c.dynamic && c.object->isActive()) m.ReadBodyPose(c, i);
    }
    // leaves that move degrade the trees; queries pay for that more than a few passes cost
    m.solids.optimizeIncremental(1 + m.solids.m_leaves / 10);
    m.triggers.optimizeIncremental(1 + m.triggers.m_leaves / 10);
    m.FindNewPairs();
    m.UpdateTriggers();
}

const std::vector<TriggerEvent>& PhysicsWorld::Events() const {
    return impl_->events;
}
void PhysicsWorld::ClearEvents() {
    impl_->events.clear();
}

namespace {
struct LeafCollector : btDbvt::ICollide {
    std::vector<std::uint32_t>* out;
    void Process(const btDbvtNode* n) override { out->push_back(LeafSlot(n)); }
};
}  // namespace

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers,
                                std::span<ColliderId> out) const {
    const Impl& m = *impl_;
    if (out.empty() || radius < 0.0f || mask.value == 0) return 0;
    m.scratch.clear();
    LeafCollector cb;
    cb.out = &m.scratch;
    btDbvtVolume v = btDbvtVolume::FromCR(Bt(center), radius);
    if (m.TreeHas(false, mask)) m.solids.collideTVNoStackAlloc(m.solids.m_root, v, m.stack, cb);
    if (m.Passes(triggers) && m.TreeHas(true, mask))
        m.triggers.collideTVNoStackAlloc(m.triggers.m_root, v, m.stack, cb);
    int n = 0;
    for (std::uint32_t slot : m.scratch) {
        const Impl::Collider& c = m.colliders[slot];
        if (!mask.Contains(c.layer) || !ShapeOverlapsSphere(c.world, center, radius)) continue;
        out[n++] = m.IdOf(slot);
        if (n == static_cast<int>(out.size())) break;
    }
    return n;
}

std::optional<LineHit> PhysicsWorld::LineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                              QueryTriggers triggers) const {
    const Impl& m = *impl_;
    glm::vec3 d = to - from;
    float length = glm::length(d);
    if (length <= 1e-6f || mask.value == 0) return std::nullopt;
    glm::vec3 dir = d / length;
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        signs[i] = inverse[i] < 0.0f;
    }
    m.scratch.clear();
    LeafCollector cb;
    cb.out = &m.scratch;
    const btVector3 zero(0, 0, 0);
    if (m.TreeHas(false, mask))
        m.solids.rayTestInternal(m.solids.m_root, Bt(from), Bt(to), inverse, signs, length, zero, zero,
                                 m.stack, cb);
    if (m.Passes(triggers) && m.TreeHas(true, mask))
        m.triggers.rayTestInternal(m.triggers.m_root, Bt(from), Bt(to), inverse, signs, length, zero, zero,
                                   m.stack, cb);
    std::optional<LineHit> best;
    float bestT = 2.0f;
    for (std::uint32_t slot : m.scratch) {
        const Impl::Collider& c = m.colliders[slot];
        if (!mask.Contains(c.layer)) continue;
        auto hit = SegmentEntersShape(c.world, from, to);
        if (!hit || hit->t >= bestT) continue;
        bestT = hit->t;
        best = LineHit{m.IdOf(slot), c.user, from + d * hit->t, hit->normal, length * hit->t};
    }
    return best;
}

}  // namespace engine
