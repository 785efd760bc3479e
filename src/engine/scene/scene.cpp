/*
 * Owns the objects of a scene and drives the callbacks of their behaviours. Adopt and
 * RefreshActive lead to Activate, which runs Awake and OnEnable and queues Start; RunStarts then
 * calls Start and enters the behaviour in the sorted update lists. An open batch holds back the
 * first callbacks of new behaviours until the outermost EndBatch. Destroy only notes a request,
 * and EndOfFrame later frees the object or puts a pooled one back among the spares. Callbacks can
 * change the lists being walked, so the run lists are walked by index and leavers become null
 * holes, which EndOfFrame closes.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <limits>

#include "engine/core/debug_check.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/object_pointers.h"
#include "engine/scene/template.h"

namespace engine {
namespace {
// Not owned. The destructor and Teardown reset it when it names the scene that is going, so it
// does not dangle.
Scene* g_current = nullptr;
}  // namespace

// Sorting key: execution order, then creation order. No two behaviours share a creation number, so
// an unstable sort by it gives the order a stable one would.
struct RunKey {
    static bool Less(const Behaviour* a, const Behaviour* b, std::uint64_t sa, std::uint64_t sb) {
        if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
        return sa < sb;
    }
};

// Entries must not be null, as the comparison reads them. Behaviours with (order, creation number)
// of (0, 3), (-100, 7) and (0, 1) come out as 7, 1, 3.
void Scene::SortByRun(std::vector<Behaviour*>& list) {
    std::sort(list.begin(), list.end(), [](const Behaviour* a, const Behaviour* b) {
        return RunKey::Less(a, b, a->seq_, b->seq_);
    });
}

Scene::Scene(std::string name, const BehaviourRegistry* registry)
    : name_(std::move(name)), registry_(registry ? registry : &BehaviourRegistry::Global()) {}

// Teardown runs here, in the destructor body, because its callbacks still need the scene's
// members.
Scene::~Scene() {
    if (!tornDown_) Teardown();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() {
    return g_current;
}
void Scene::SetCurrent(Scene* scene) {
    g_current = scene;
}

// A bad layer or a foreign parent does not stop the creation: the object is made on layer 0, or as
// a root, and the problem is logged.
GameObject* Scene::NewObject(std::string name, int layer, Transform* parent) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Scene| layer " + std::to_string(layer) + " out of range 0-31 for new object \"" + name +
                   "\"");
        layer = 0;
    }
    if (parent && parent->gameObject()->scene() != this) {
        Log::Error("Scene| parent of new object \"" + name + "\" belongs to another scene");
        parent = nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), layer));
    GameObject* o = owned.get();
    // Invariant: objects_[o->index_] is o. Free relies on it to remove an object without a search.
    o->index_ = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_.parent_ = parent;
        parent->AdoptChild(o->transform_);
        o->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
        o->transform_.dirty_ = true;
    } else {
        roots_.push_back(o);
    }
    return o;
}

GameObject* Scene::CreateObject(std::string name, int layer, Transform* parent) {
    return NewObject(std::move(name), layer, parent);
}

// Order and creation number form the sorting key, so they are set before the behaviour can enter a
// sorted list. A behaviour on an inactive object gets no callback here; RefreshActive activates it
// when the object is switched on.
void Scene::Adopt(Behaviour& b, int order) {
    b.order_ = order;
    b.seq_ = nextSeq_++;
    b.RefreshRunnable();
    if (tearingDown_) return;  // made by a teardown callback: it goes with the rest, uncalled
    if (batchDepth_ > 0) {
        batch_.push_back(&b);
        return;
    }
    if (b.gameObject_->activeInHierarchy()) Activate(b);
}

// Can be called again for the same behaviour: awoken_ lets Awake run once in its life, and
// enableCalled_ lets OnEnable run once per enabling. A disabled behaviour on an active object
// still gets its Awake here, but no OnEnable.
void Scene::Activate(Behaviour& b) {
    if (tearingDown_ || b.destroyed_ || !b.gameObject_->activeInHierarchy()) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        if (!b.isActiveAndEnabled()) return;  // Awake switched it off
    }
    // Awake may have switched the behaviour off and on again. The nested Activate has then already
    // run OnEnable, and enableCalled_ prevents a second call.
    if (b.enabled_ && !b.enableCalled_) {
        b.enableCalled_ = true;
        b.OnEnable();
        QueueStart(b);
    }
}

// OnDisable answers an earlier OnEnable; without one nothing is called. The flag is cleared before
// the callback, so a nested call does not run it twice.
void Scene::Deactivate(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    b.OnDisable();
}

// Start runs once in a behaviour's life. startQueued_ keeps one that is disabled and enabled again
// before RunStarts from being queued twice.
void Scene::QueueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    startQueue_.push_back(&b);
}

// Stops where the effective state does not change. If a parent is switched off and a child was
// already off by its own flag, the child's whole subtree is left alone, since it was inactive
// before.
void Scene::RefreshActive(GameObject& o, bool parentActive) {
    bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // All the cached flags are renewed before the first callback, so a callback that looks at a
    // sibling behaviour sees the new state.
    for (auto& b : o.behaviours_) b->RefreshRunnable();
    if (batchDepth_ == 0 && !tearingDown_) {
        // Index walks: callbacks may add behaviours or children.
        for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
            Behaviour& b = *o.behaviours_[i];
            if (now) {
                Activate(b);
            } else {
                Deactivate(b);
                // Switching an object off ends its behaviours' routines, whereas disabling only
                // the behaviour leaves them running. The count spares a scan when the scene has no
                // routines.
                if (routineOwners_ > 0) StopRoutines(b);
            }
        }
    }
    // The flag is read afresh for each child, not taken from `now`, because a callback may have
    // switched this object again.
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
        RefreshActive(*o.transform_.children_[i]->gameObject(), o.activeInHierarchy_);
}

// With no old parent the object must be listed in roots_, since erase needs a real position. Its
// active state then follows the new parent, which may run callbacks.
void Scene::ReparentRoot(GameObject& o, Transform* oldParent, Transform* newParent) {
    if (!oldParent) roots_.erase(std::find(roots_.begin(), roots_.end(), &o));
    if (!newParent) roots_.push_back(&o);
    RefreshActive(o, newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

void Scene::BeginBatch() {
    ++batchDepth_;
}

void Scene::EndBatch() {
    // Batches nest: going from depth 2 to 1 returns here, and only 1 to 0 runs the callbacks. A
    // call without an open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Callbacks may open batches of their own, which fill a fresh batch_.
    std::vector<Behaviour*> batch;
    batch.swap(batch_);
    // Free leaves nulls for behaviours that died while waiting; they must go before the sort,
    // which reads each entry.
    std::erase(batch, nullptr);
    SortByRun(batch);
    for (Behaviour* b : batch)
        if (b && b->gameObject_->activeInHierarchy()) Activate(*b);
    batch.clear();
    if (batch_.empty()) batch_.swap(batch);  // its capacity serves the next batch
}

// Works in three passes: objects, behaviours, then references, since a reference may point at any
// object of the template. The template must list a parent before its children, because `made` is
// indexed by the parent's number while it is still being filled.
GameObject* Scene::Instantiate(const Template& tmpl, Transform* parent) {
    if (tmpl.objects().empty()) return nullptr;
    BeginBatch();
    // No callback runs before EndBatch, so the scratch lists cannot be reentered.
    std::vector<GameObject*>& made = made_;
    made.clear();
    for (const Template::Object& d : tmpl.objects()) {
        Transform* p = d.parent >= 0 ? made[static_cast<std::size_t>(d.parent)]->transform() : parent;
        GameObject* o = NewObject(d.name, d.layer, p);
        o->activeSelf_ = d.active;
        // Set directly, as there are no behaviours to notify yet. Under an inactive root, a child
        // whose own flag is on gets activeSelf_ true and activeInHierarchy_ false.
        o->activeInHierarchy_ = d.active && (p ? p->gameObject()->activeInHierarchy() : true);
        o->transform_.SetLocalPose(d.position, d.rotation, d.scale);
        made.push_back(o);
    }
    std::vector<Behaviour*>& behaviours = madeBehaviours_;
    behaviours.clear();
    for (const Template::Component& c : tmpl.components()) {
        GameObject* o = made[static_cast<std::size_t>(c.object)];
        std::unique_ptr<Behaviour> b = c.type->clone(*c.prototype);
        behaviours.push_back(b.get());
        b->AttachTo(*o);
        Behaviour& ref = *b;
        o->behaviours_.push_back(std::move(b));
        Adopt(ref, c.type->executionOrder);
    }
    for (const Template::Reference& r : tmpl.references()) {
        // r.offset counts bytes from the start of the Behaviour, hence the char pointer. The
        // reference is written into the clone, so the prototype stays unchanged.
        char* base = reinterpret_cast<char*>(behaviours[static_cast<std::size_t>(r.component)]);
        r.assign(base + r.offset, r.element, made[static_cast<std::size_t>(r.target)]);
    }
    // The root is saved and the scratch lists are emptied before EndBatch, because its callbacks
    // may call Instantiate again and refill those lists.
    GameObject* root = made.front();
    made.clear();
    behaviours.clear();
    EndBatch();
    return root;
}

GameObject* Scene::Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
    if (tmpl.objects().empty()) return nullptr;
    // Place the root before the callbacks run, so Awake sees the final pose.
    BeginBatch();
    // The inner call opens a second batch level, so its EndBatch only lowers the depth from 2 to 1
    // and the callbacks wait for the one below.
    GameObject* root = Instantiate(tmpl, parent);
    root->transform()->SetPositionAndRotation(position, rotation);
    EndBatch();
    return root;
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->scene_ != this || tearingDown_ || object->spare_) return;
    // Minus infinity makes an undelayed request due at the next EndOfFrame whatever the clock
    // says. With a delay of 2 at time 10, the request is due at 12.
    double due = delay > 0 ? Time::time() + delay : -std::numeric_limits<double>::infinity();
    if (!(delay > 0)) object->destroyRequested_ = true;
    destroys_.push_back({object, due});
}

// Spares are keyed by the template's address, so a template must stay alive and in place while it
// has spares or spawned instances.
Scene::Spares& Scene::SparesOf(const Template& tmpl) {
    for (Spares& s : spares_)
        if (s.tmpl == &tmpl) return s;
    return spares_.emplace_back(Spares{&tmpl, {}});
}

std::size_t Scene::spareCount(const Template& tmpl) const {
    for (const Spares& s : spares_)
        if (s.tmpl == &tmpl) return s.objects.size();
    return 0;
}

// A spare placed as the template places its root, not yet active; nullptr when none is left (or
// while a batch is open, which would hold back the callbacks of its reactivation).
GameObject* Scene::Reuse(const Template& tmpl) {
    if (batchDepth_ > 0) return nullptr;
    Spares& spares = SparesOf(tmpl);
    if (spares.objects.empty()) return nullptr;
    // The instance given back last is handed out first.
    GameObject* o = spares.objects.back();
    spares.objects.pop_back();
    o->spare_ = false;
    const Template::Object& root = tmpl.objects().front();
    o->transform_.SetLocalPose(root.position, root.rotation, root.scale);
    return o;
}

GameObject* Scene::Spawn(const Template& tmpl) {
    if (tmpl.objects().empty() || tearingDown_) return nullptr;
    GameObject* o = Reuse(tmpl);
    if (!o) {
        o = Instantiate(tmpl);
        // This mark on the root is what makes EndOfFrame give the instance back instead of freeing
        // it.
        o->pooledFrom_ = &tmpl;
        return o;
    }
    // GiveBack left the spare switched off, so this runs OnEnable. Awake does not run again, nor
    // does Start if it has already run, and the behaviours keep the field values they had; state
    // that must be fresh on each spawn has to be reset in OnEnable or OnDisable.
    o->SetActive(tmpl.objects().front().active);
    return o;
}

GameObject* Scene::Spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation) {
    if (tmpl.objects().empty() || tearingDown_) return nullptr;
    GameObject* o = Reuse(tmpl);
    if (!o) {
        o = Instantiate(tmpl, position, rotation);
        o->pooledFrom_ = &tmpl;
        return o;
    }
    // Placed before OnEnable runs, as Instantiate places it before Awake.
    o->transform_.SetPositionAndRotation(position, rotation);
    o->SetActive(tmpl.objects().front().active);
    return o;
}

void Scene::Prewarm(const Template& tmpl, int count) {
    if (tmpl.objects().empty() || tearingDown_) return;
    Spares& spares = SparesOf(tmpl);
    // A negative count is raised to 0 first, as the cast would turn it into a huge size; the loop
    // then makes nothing.
    spares.objects.reserve(spares.objects.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        GameObject* o = Instantiate(tmpl);
        o->pooledFrom_ = &tmpl;
        GiveBack(*o);
    }
}

// Switched off before it is detached, so that OnDisable still sees the old parent and the move
// itself changes no active state. Once detached, the spare no longer goes when that parent is
// destroyed.
void Scene::GiveBack(GameObject& o) {
    o.SetActive(false);
    if (o.transform_.parent_) o.transform_.SetParent(nullptr, /*worldPositionStays=*/true);
    o.destroyRequested_ = false;
    o.spare_ = true;
    // Without this an old request could strike the next user of the object: after Destroy(o, 5)
    // and then Destroy(o), the five-second entry would still be waiting when `o` is spawned again.
    Forget(o);
    SparesOf(*o.pooledFrom_).objects.push_back(&o);
}

GameObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // Several roots may share a name, so a miss below one goes on to the next. For
        // "Level/Enemies/Orc" the root must be "Level", and "Enemies/Orc" is looked up under it.
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void Scene::RunStarts() {
    if (startQueue_.empty()) return;
    // Behaviours enabled by a Start callback enter the emptied startQueue_ and wait for the next
    // RunStarts.
    startWork_.swap(startQueue_);
    SortByRun(startWork_);
    for (std::size_t i = 0; i < startWork_.size(); ++i) {
        Behaviour* b = startWork_[i];
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;  // queued again when next enabled
        b->started_ = true;
        b->Start();
        // Joining after Start means that no Update or LateUpdate comes before it. The insertion
        // keeps the list sorted by run order without sorting it again.
        if (!b->destroyed_ && !b->inRunList_) {
            b->inRunList_ = true;
            const auto later = [](const Behaviour* x, const Behaviour* y) {
                if (!y) return false;
                return RunKey::Less(x, y, x->seq_, y->seq_);
            };
            if (b->updates_) updaters_.insert(std::upper_bound(updaters_.begin(), updaters_.end(), b, later), b);
            if (b->lateUpdates_)
                lateUpdaters_.insert(std::upper_bound(lateUpdaters_.begin(), lateUpdaters_.end(), b, later), b);
        }
    }
    startWork_.clear();
}

void Scene::RunPhase(std::vector<Behaviour*>& list, bool Behaviour::*keeps, void (Behaviour::*call)(),
                     bool& holes) {
    // Index walk: nothing joins the list during the phase, but a call may leave it (its type has
    // no such callback of its own), and the hole is closed at the end of the frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // Disabled behaviours keep their place in the list and are passed over, so enabling one
        // again needs no new insertion.
        if (!b || !b->runnable_) continue;
        (b->*call)();
        if (!(b->*keeps)) {
            list[i] = nullptr;
            holes = true;
        }
    }
}

void Scene::RunUpdate() {
    RunPhase(updaters_, &Behaviour::updates_, &Behaviour::Update, runListHasHoles_);
}

void Scene::RunLateUpdate() {
    RunPhase(lateUpdaters_, &Behaviour::lateUpdates_, &Behaviour::LateUpdate, runListHasHoles_);
}

void Scene::AddRoutine(Behaviour& owner, Behaviour::Routine step) {
    routines_.push_back({&owner, std::move(step)});
    // Counts live routine slots, not distinct behaviours: one behaviour with three routines adds
    // 3.
    ++routineOwners_;
}

void Scene::StopRoutines(const Behaviour& owner) {
    for (RoutineSlot& r : routines_)
        if (r.owner == &owner) {
            // Only emptied, not erased, because a step may stop routines while RunRoutines walks
            // the list by index.
            r.owner = nullptr;
            --routineOwners_;
        }
}

void Scene::RunRoutines() {
    // Routines started during this walk get their first later step next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* owner = routines_[i].owner;
        if (!owner) continue;
        if (!owner->gameObject_->activeInHierarchy() || owner->destroyed_) {
            routines_[i].owner = nullptr;
            --routineOwners_;
            continue;
        }
        // The step may start routines (growing the list), so call a moved-out copy.
        Behaviour::Routine step = std::move(routines_[i].step);
        bool more = step();
        // The slot is looked up again by index, as the step may have made the list grow and move.
        // If the step stopped its own behaviour's routines, the owner is now null and the step is
        // dropped even though it asked for more.
        if (more && routines_[i].owner) {
            routines_[i].step = std::move(step);
        } else if (routines_[i].owner) {
            routines_[i].owner = nullptr;
            --routineOwners_;
        }
    }
    // Empty slots are removed once more than half are empty: with 10 slots, 4 live ones trigger it
    // (8 < 10) and 5 do not.
    if (static_cast<std::size_t>(routineOwners_) * 2 < routines_.size())
        std::erase_if(routines_, [](const RoutineSlot& r) { return r.owner == nullptr; });
}

void Scene::EndOfFrame() {
    if (!destroys_.empty()) {
        double now = Time::time();
        // Collect first: OnDestroy callbacks may ask for more destroys, which wait for their own time.
        for (std::size_t i = 0; i < destroys_.size();) {
            if (destroys_[i].due <= now + 1e-9) {
                if (destroys_[i].object) destroyWork_.push_back(destroys_[i].object);
                // The last entry fills the gap and `i` stays put, so the moved entry is tested
                // next.
                destroys_[i] = destroys_.back();
                destroys_.pop_back();
            } else {
                ++i;
            }
        }
        // Forget may null later entries during this walk, for example a child whose parent was
        // freed first, or a second request for the same object.
        for (std::size_t i = 0; i < destroyWork_.size(); ++i)
            if (GameObject* o = destroyWork_[i]) {
                if (o->pooledFrom_)
                    GiveBack(*o);
                else
                    DestroyNow(*o);
            }
        destroyWork_.clear();
    }
    if (runListHasHoles_) {
        std::erase(updaters_, nullptr);
        std::erase(lateUpdaters_, nullptr);
        std::erase(startQueue_, nullptr);
        runListHasHoles_ = false;
    }
}

void Scene::DestroyNow(GameObject& o) {
    // Callbacks first, over the whole subtree, while every object still exists. A pooled instance
    // that loses a part of itself is no longer whole: it is freed when its own time comes.
    for (Transform* t = o.transform_.parent_; t; t = t->parent_) t->gameObject()->pooledFrom_ = nullptr;
    std::vector<GameObject*> subtree;
    subtree.swap(subtree_);
    subtree.push_back(&o);
    // The list grows while it is walked, which puts each parent before its children; the reverse
    // walk at the end relies on that order.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children_) subtree.push_back(c->gameObject());
    for (GameObject* g : subtree) g->destroyRequested_ = true;
    // The whole subtree gets OnDisable before any part of it gets OnDestroy.
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->behaviours_.size(); ++i) Deactivate(*g->behaviours_[i]);
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->behaviours_.size(); ++i) {
            Behaviour& b = *g->behaviours_[i];
            // A behaviour that never had Awake gets no OnDestroy and is only marked. The mark is
            // set before the callback, so GetComponent no longer finds the behaviour during it.
            if (b.awoken_ && !b.destroyed_) {
                b.destroyed_ = true;
                b.RefreshRunnable();
                b.OnDestroy();
            }
            b.destroyed_ = true;
            b.RefreshRunnable();
        }
    // Comes after the callbacks, which may still let go of pointers, and before anything is freed.
    if constexpr (kDebugChecks) ObjectPointerKeepers::CheckNoneInto(subtree, *registry_);
    if (o.transform_.parent_)
        o.transform_.Unlink();
    else
        roots_.erase(std::find(roots_.begin(), roots_.end(), &o));
    // Children before parents, so that each one's slot is still valid when it goes.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Free(**it);
    subtree.clear();
    if (subtree_.capacity() < subtree.capacity()) subtree_.swap(subtree);
}

void Scene::Unlist(std::vector<Behaviour*>& list, const Behaviour* b) {
    auto it = std::lower_bound(list.begin(), list.end(), b, [](const Behaviour* x, const Behaviour* y) {
        if (!x) return false;
        return RunKey::Less(x, y, x->seq_, y->seq_);
    });
    // Holes break the ordering search; fall back to a scan if the guess misses.
    if (it == list.end() || *it != b) it = std::find(list.begin(), list.end(), b);
    if (it != list.end()) *it = nullptr;
}

// Pending destroys of the object are void: it is gone, or back among the spares.
void Scene::Forget(GameObject& o) {
    for (PendingDestroy& d : destroys_)
        if (d.object == &o) d.object = nullptr;
    // Nulled in place, as EndOfFrame may be walking this list.
    std::replace(destroyWork_.begin(), destroyWork_.end(), &o, static_cast<GameObject*>(nullptr));
}

// Clears the raw pointers that the scene's lists hold to the object and its behaviours, then frees
// it. The caller must already have unlinked it from its parent or the roots and run its callbacks.
void Scene::Free(GameObject& o) {
    for (auto& b : o.behaviours_) {
        Behaviour* p = b.get();
        if (p->inRunList_) {
            if (p->updates_) Unlist(updaters_, p);
            if (p->lateUpdates_) Unlist(lateUpdaters_, p);
            runListHasHoles_ = true;
        }
        std::replace(batch_.begin(), batch_.end(), p, static_cast<Behaviour*>(nullptr));
        if (p->startQueued_) {
            std::replace(startQueue_.begin(), startQueue_.end(), p, static_cast<Behaviour*>(nullptr));
            std::replace(startWork_.begin(), startWork_.end(), p, static_cast<Behaviour*>(nullptr));
            // The hole goes at the end of the frame, before the start queue is sorted again.
            runListHasHoles_ = true;
        }
    }
    for (auto& b : o.behaviours_) StopRoutines(*b);
    Forget(o);
    std::size_t slot = o.index_;
    if (slot != objects_.size() - 1) {
        // The last object moves into the freed slot: with 5 objects and slot 1 going, the one from
        // slot 4 takes slot 1 and its index_ becomes 1. The assignment destroys `o`, so nothing
        // may use it afterwards.
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->index_ = static_cast<std::uint32_t>(slot);
    }
    objects_.pop_back();
}

void Scene::Teardown() {
    if (tornDown_) return;
    // Set first, so that a callback calling Teardown, or the destructor later, does not run it a
    // second time.
    tornDown_ = true;
    std::vector<Behaviour*> all;
    for (auto& o : objects_)
        for (auto& b : o->behaviours_) all.push_back(b.get());
    SortByRun(all);
    for (std::size_t i = 0; i < all.size(); ++i) Deactivate(*all[i]);
    // From here Activate, Destroy and Spawn return at once, so OnDestroy callbacks cannot set off
    // further callbacks through them.
    tearingDown_ = true;
    for (Behaviour* b : all)
        if (b->awoken_ && !b->destroyed_) {
            b->destroyed_ = true;
            b->RefreshRunnable();
            b->OnDestroy();
        }
    // Also marks the behaviours that never had Awake, which the loop above passed over.
    for (Behaviour* b : all) {
        b->destroyed_ = true;
        b->RefreshRunnable();
    }
    updaters_.clear();
    lateUpdaters_.clear();
    spares_.clear();
    routines_.clear();
    routineOwners_ = 0;
    startQueue_.clear();
    destroys_.clear();
    batch_.clear();
    roots_.clear();
    if (kDebugChecks && ObjectPointerKeepers::any()) {
        std::vector<GameObject*> everything;
        for (auto& o : objects_) everything.push_back(o.get());
        ObjectPointerKeepers::CheckNoneInto(everything, *registry_);
    }
    // Children hold raw links to parents; drop the links before the objects.
    for (auto& o : objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    objects_.clear();
    if (g_current == this) g_current = nullptr;
}

}  // namespace engine
