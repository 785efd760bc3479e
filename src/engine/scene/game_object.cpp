/*
 * Objects and behaviours record their own flags here and leave the callbacks to the scene.
 * SetActive, Attach and SetEnabled store the change first, then call RefreshActive, Adopt,
 * Activate or Deactivate, which read the stored state. A behaviour caches in runnable_ whether it
 * is enabled, not destroyed and on an active object, so a change to any of these must be followed
 * by RefreshRunnable; CheckRunnable reports a stale value through FailCheck.
 */
#include "engine/scene/game_object.h"

#include <typeindex>

#include "engine/core/log.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, int layer)
    : scene_(&scene), name_(std::move(name)), transform_(*this), layer_(static_cast<std::uint8_t>(layer)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("GameObject| layer " + std::to_string(layer) + " out of range 0-31 for \"" + path() +
                   "\"");
        return;
    }
    layer_ = static_cast<std::uint8_t>(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    scene_->RefreshActive(*this, p ? p->gameObject()->activeInHierarchy() : true);
}

// The behaviour is linked and listed before Adopt, because Adopt may run Awake at once, and Awake
// may look up its object or sibling behaviours. Moving the unique_ptr leaves the behaviour at its
// address, so `b` stays valid.
void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    b.AttachTo(*this);
    behaviours_.push_back(std::move(behaviour));
    scene_->Adopt(b, scene_->registry().ExecutionOrder(typeid(b)));
}

void GameObject::SendTriggerEnter(Collider& other) {
    // Index walk: a callback may add behaviours.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b->isActiveAndEnabled()) b->OnTriggerEnter(other);
    }
}

void GameObject::SendTriggerExit(Collider& other) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (b->isActiveAndEnabled()) b->OnTriggerExit(other);
    }
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

void Behaviour::AttachTo(GameObject& object) {
    gameObject_ = &object;
    transform_ = object.transform();
}
Scene* Behaviour::scene() const {
    return gameObject_ ? gameObject_->scene() : nullptr;
}

void Behaviour::RefreshRunnable() {
    runnable_ = enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::CheckRunnable() const {
    if (runnable_ != (enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy()))
        FailCheck("Behaviour| the cached active-and-enabled flag is stale on \"" +
                  (gameObject_ ? gameObject_->path() : std::string("(no object)")) + "\"");
}

void Behaviour::StartRoutine(Routine step) {
    if (!step || !isActiveAndEnabled()) return;  // as with a disabled object: nothing runs
    // The first step runs inside this call, and one that returns false is finished and never
    // stored. A step that returns true twice and then false runs once here and twice in
    // Scene::RunRoutines.
    if (!step()) return;
    gameObject_->scene()->AddRoutine(*this, std::move(step));
}

void Behaviour::StopAllRoutines() {
    if (gameObject_) gameObject_->scene()->StopRoutines(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshRunnable();
    // Before it is attached, a behaviour only records the flag; Adopt reads it later.
    if (!gameObject_ || destroyed_) return;
    Scene& s = *gameObject_->scene();
    if (enabled)
        s.Activate(*this);
    else
        s.Deactivate(*this);
}

}  // namespace engine
