/*
 * Keeps game objects and the physics world in step. Add gives the world a collider and notes in a
 * Taken record what it was given; Sync compares the collider with that record and sends on just
 * the differences. FixedStep hands out waiting trigger events, syncs, steps the world, writes body
 * poses back to the transforms and delivers the new events. colliders_, taken_ and dynamic_ are
 * parallel arrays indexed by the collider's handle.slot, so whatever changes one has to change the
 * others alike.
 */
#include "engine/physics/physics_module.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/debug_check.h"
#include "engine/core/prefetch.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/project_settings.h"

namespace engine {
namespace {
// Top of a stack of live modules, linked through previous_: the constructor pushes, the destructor
// pops.
PhysicsModule* g_current = nullptr;

}  // namespace

void PhysicsModule::Register(BehaviourRegistry& r) {
    // Metres and kilograms: far beyond any game object, and finite for Bullet.
    constexpr Range<float> kOffset{-1e4f, 1e4f}, kExtent{0.0f, 1e3f}, kSize{0.0f, 1e4f};
    constexpr Range<float> kMass{0.0f, 1e6f}, kDrag{0.0f, 1e3f};
    r.Add<SphereCollider>("SphereCollider")
        .Field("center", &Collider::center, kOffset)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("radius", &SphereCollider::radius, kExtent);
    r.Add<CapsuleCollider>("CapsuleCollider")
        .Field("center", &Collider::center, kOffset)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("radius", &CapsuleCollider::radius, kExtent)
        .Field("height", &CapsuleCollider::height, kExtent)
        .Field("direction", &CapsuleCollider::direction);
    r.Add<BoxCollider>("BoxCollider")
        .Field("center", &Collider::center, kOffset)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("size", &BoxCollider::size, kSize);
    r.Add<CharacterController>("CharacterController")
        .Field("center", &Collider::center, kOffset)
        .Field("radius", &CharacterController::radius, kExtent)
        .Field("height", &CharacterController::height, kExtent);
    r.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass, kMass)
        .Field("drag", &Rigidbody::drag, kDrag)
        .Field("angularDrag", &Rigidbody::angularDrag, kDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("constraints", &Rigidbody::constraints);
}

std::optional<std::string> PhysicsModule::ReadSettings(const ProjectSettings& project, PhysicsSettings& out) {
    const nlohmann::json& raw = project.raw();
    if (!raw.contains("physics")) return std::nullopt;
    const nlohmann::json& p = raw["physics"];
    if (!p.is_object()) return "physics: expected an object";
    // Parsing fills a copy, and `out` is assigned once everything has passed. A good gravity
    // beside a misspelt key therefore changes nothing, and a key that is absent keeps the value
    // `out` came in with.
    PhysicsSettings s = out;
    for (const auto& [key, value] : p.items()) {
        if (key == "gravity") {
            if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
                !value[2].is_number())
                return "physics.gravity: expected [x, y, z]";
            s.gravity = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        } else if (key == "queriesHitTriggers") {
            if (!value.is_boolean()) return "physics.queriesHitTriggers: expected true or false";
            s.queriesHitTriggers = value.get<bool>();
        } else if (key == "ignoreCollisions") {
            auto byName = [&](std::string_view n) -> std::optional<int> {
                int l = project.LayerFromName(n);
                return l < 0 ? std::nullopt : std::optional<int>(l);
            };
            if (auto error = CollisionMatrix::ReadIgnoredPairs(value, byName, s.matrix))
                return "physics.ignoreCollisions: " + *error;
        } else {
            return "physics: unknown setting \"" + key + "\"";
        }
    }
    out = s;
    return std::nullopt;
}

PhysicsModule::PhysicsModule(const PhysicsSettings& settings) : world_(settings), previous_(g_current) {
    g_current = this;
}

PhysicsModule::~PhysicsModule() {
    Detach();
    // Colliders can outlive the module. A cleared handle stops them from using ids of a world that
    // is gone, and lets Add accept them in another module, since it turns away a collider that
    // still has an id.
    for (Collider* c : colliders_) c->handle = Collider::Handle{};
    // Current() is a stack: one that goes before a later one would leave that one pointing here.
    if (kDebugChecks && g_current != this)
        FailCheck("PhysicsModule| destroyed while a later one is alive; they must go in reverse order");
    if (g_current == this) g_current = previous_;
}

PhysicsModule* PhysicsModule::Current() {
    return g_current;
}

void PhysicsModule::Attach(FrameLoop& loop) {
    // Attaching again, to the same loop or another, first takes the old hooks out, so a step never
    // runs twice.
    Detach();
    loop_ = &loop;
    hooks_[0] = loop.Add(Phase::FixedStep, "physics", [this] { FixedStep(Time::fixedDeltaTime()); });
    hooks_[1] = loop.Add(
        Phase::EndOfFrame, "physics.leaves", [this] { Deliver(); }, kLeavesOrder);
}

void PhysicsModule::Detach() {
    if (!loop_) return;
    for (auto h : hooks_) loop_->Remove(h);
    loop_ = nullptr;
}

// Ids are looked up in the current module's world, so an id must come from that one. The cast back
// relies on Add having stored the Collider pointer as the user value.
Collider* PhysicsModule::FromId(ColliderId id) {
    return g_current ? static_cast<Collider*>(g_current->world_.User(id)) : nullptr;
}

void PhysicsModule::Add(Collider& c) {
    if (c.handle.id) return;
    Transform* t = c.transform();
    Rigidbody* rb = c.attachedRigidbody();
    // A rigidbody moves one collider, the one it names as its own. Another collider attached to
    // the same rigidbody goes in without a body.
    c.handle.dynamic = rb && rb->collider() == &c;
    Taken k;
    // Absolute values, so that mirroring doesn't give negative extents: a scale of (-2, 1, 1)
    // counts as (2, 1, 1).
    k.scale = glm::abs(t->lossyScale());
    k.shape = c.ShapeAtScale(k.scale);
    k.layer = c.gameObject()->layer();
    k.poseVersion = t->poseVersion();
    ColliderDesc d;
    d.shape = k.shape;
    d.isTrigger = k.trigger = c.isTrigger;
    d.layer = k.layer;
    d.position = t->position();
    d.rotation = t->rotation();
    d.user = &c;
    if (c.handle.dynamic) k.body = rb->Desc();
    c.handle.id = world_.AddCollider(d, c.handle.dynamic ? &k.body : nullptr);
    c.handle.slot = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    taken_.push_back(k);
    dynamic_.push_back(c.handle.dynamic);
    fresh_.push_back(&c);
}

void PhysicsModule::Remove(Collider& c) {
    if (!c.handle.id) return;
    world_.RemoveCollider(c.handle.id);
    auto slot = static_cast<std::size_t>(c.handle.slot);
    // The last entry fills the hole, so removal leaves no gap but changes the order: removing slot
    // 1 of 4 puts the collider from slot 3 into slot 1, and its handle must follow. When c is
    // itself the last, these lines write it onto itself, which is why its handle is reset at the
    // end.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->handle.slot = static_cast<int>(slot);
    colliders_.pop_back();
    taken_[slot] = taken_.back();
    taken_.pop_back();
    dynamic_[slot] = dynamic_.back();
    dynamic_.pop_back();
    // SyncFresh dereferences what is listed here, so a removed collider must not stay on the list.
    std::erase(fresh_, &c);
    c.handle = Collider::Handle{};
}

void PhysicsModule::Refresh(Collider& c) {
    if (!c.handle.id) return;
    Remove(c);
    Add(c);
}

// Events hold plain collider pointers, so those naming this collider, as trigger or as other, are
// dropped from both queues.
void PhysicsModule::Forget(const Collider& c) {
    auto mentions = [&c](const TriggerEvent& e) { return e.triggerUser == &c || e.otherUser == &c; };
    std::erase_if(delivering_, mentions);
    if (std::any_of(world_.Events().begin(), world_.Events().end(), mentions)) {
        // The world's queue is cleared as a whole, so events about other colliders are copied out
        // first and moved to delivering_.
        std::vector<TriggerEvent> keep;
        for (const TriggerEvent& e : world_.Events())
            if (!mentions(e)) keep.push_back(e);
        world_.ClearEvents();
        for (const TriggerEvent& e : keep) delivering_.push_back(e);
    }
    if (c.handle.id && c.handle.slot >= 0) Remove(const_cast<Collider&>(c));
}

void PhysicsModule::Sync(Collider& c) {
    // A change of the trigger flag is made by removing and adding again, which gives the collider
    // a new id and moves it to the last slot.
    if (c.isTrigger != taken_[static_cast<std::size_t>(c.handle.slot)].trigger) Refresh(c);
    Taken& k = taken_[static_cast<std::size_t>(c.handle.slot)];  // the slot Refresh gave it
    Transform* t = c.transform();
    int layer = c.gameObject()->layer();
    if (layer != k.layer) {
        world_.SetLayer(c.handle.id, layer);
        k.layer = layer;
    }
    // A pose that holds still holds its scale as well (a scale set anywhere up the chain bumps the
    // version), so only a collider that moved walks its parents for it; most of a crowd stands.
    const unsigned version = t->poseVersion();
    const bool moved = version != k.poseVersion;
    if (moved) k.scale = glm::abs(t->lossyScale());
    // Worked out even for a collider that stands still, since a field such as radius can change
    // without touching the pose version. The scale then comes from the record.
    ShapeDesc shape = c.ShapeAtScale(k.scale);
    if (!(shape == k.shape)) {
        world_.SetShape(c.handle.id, shape);
        k.shape = shape;
    }
    if (c.handle.dynamic) {
        if (Rigidbody* rb = c.attachedRigidbody()) {
            BodyDesc body = rb->Desc();
            if (!(body == k.body)) {
                world_.SetBody(c.handle.id, body);
                k.body = body;
            }
        }
    }
    if (moved) {
        world_.SetPose(c.handle.id, t->position(), t->rotation());
        k.poseVersion = version;
    }
}

void PhysicsModule::SyncFresh() {
    // Sync may re-add a collider (a trigger flag changed), which lists it again: take the list first.
    std::vector<Collider*> fresh;
    fresh.swap(fresh_);
    for (Collider* c : fresh)
        if (c->handle.id) Sync(*c);
    // Colliders that Refresh listed again took their current fields in Add, so they need no second
    // sync.
    fresh_.clear();
}

void PhysicsModule::FixedStep(float dt) {
    Deliver();
    // The loop below goes over colliders_ itself, so the list of new ones isn't needed. It is
    // cleared again after the loop because a Refresh inside Sync adds to it.
    fresh_.clear();
    // Colliders and their objects lie scattered over the heap, and the sync of one is a few
    // loads from each: fetch them a few colliders ahead, so that the misses overlap.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        // Two distances, because finding the object means reading the collider first. At i = 0
        // collider 16 is fetched; at i = 8 its object is, by which time the collider should have
        // arrived.
        if (i + 2 * kAhead < colliders_.size()) PrefetchBytes(colliders_[i + 2 * kAhead], sizeof(CapsuleCollider));
        if (i + kAhead < colliders_.size()) {
            // from its transform on: the name before it is not read here
            const GameObject* o = colliders_[i + kAhead]->gameObject();
            const auto* from = reinterpret_cast<const char*>(o->transform());
            // Counts on the transform lying inside the GameObject: the length is the object's size
            // less the transform's offset, so 200 bytes with the transform at 40 would fetch 160.
            PrefetchBytes(from, sizeof(GameObject) - static_cast<std::size_t>(from - reinterpret_cast<const char*>(o)));
        }
        Sync(*colliders_[i]);
    }
    fresh_.clear();
    world_.Step(dt);
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (!dynamic_[i]) continue;
        Collider* c = colliders_[i];
        Transform* t = c->transform();
        t->SetPositionAndRotation(world_.Position(c->handle.id), world_.Rotation(c->handle.id));
        // Writing the pose back bumps the transform's version. Recording the new one keeps the
        // next Sync from taking the step's own movement for a move by the game and setting the
        // pose again.
        taken_[i].poseVersion = t->poseVersion();
    }
    Deliver();
}

void PhysicsModule::Deliver() {
    // Calls may disable or deactivate colliders, which queues more leaves: deliver in rounds.
    for (int round = 0; round < 8 && !world_.Events().empty(); ++round) {
        for (const TriggerEvent& e : world_.Events()) delivering_.push_back(e);
        // Emptied before the calls are made, so that events they cause gather for the next round.
        world_.ClearEvents();
        for (std::size_t i = 0; i < delivering_.size(); ++i) {
            // An index and a copy instead of iterators and a reference: a call may lead to Forget,
            // which erases from delivering_ and appends to it, and so can move its elements.
            TriggerEvent e = delivering_[i];
            auto* trigger = static_cast<Collider*>(e.triggerUser);
            auto* other = static_cast<Collider*>(e.otherUser);
            if (!trigger || !other) continue;
            if (e.kind == TriggerEvent::Kind::Enter) {
                trigger->gameObject()->SendTriggerEnter(*other);
            } else {
                trigger->gameObject()->SendTriggerExit(*other);
            }
        }
        delivering_.clear();
    }
}

}  // namespace engine
