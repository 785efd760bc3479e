#pragma once
// A scene object: a name, an active flag, a layer (0-31), a Transform and a list of behaviours.
// Objects are made and destroyed by their Scene (CreateObject, Instantiate, Destroy); the scene
// owns them and they never outlive it.
//
//   GameObject* o = scene.CreateObject("cfall", 14);
//   auto* body = o->AddComponent<Rigidbody>();
//   auto* view = hit.gameObject()->GetComponent<CharacterView>();   // nullptr if none
//   o->SetActive(false);   // OnDisable on its behaviours and those of active children
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"

namespace engine {

class Template;

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    int layer() const { return layer_; }
    // Layers outside 0-31 are refused (logged).
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Destroy() was called on it or an ancestor; it goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    // The first behaviour of type T (or derived from it) on this object; nullptr when none.
    template <class T>
    T* GetComponent() const;
    // This object first, then its descendants depth first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;

    // Adds a new behaviour; on an active object of a running scene its Awake and OnEnable run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Delivers a trigger notification to every enabled behaviour of an active object (physics calls it).
    void SendTriggerEnter(Collider& other);
    void SendTriggerExit(Collider& other);

    // The path of names from the scene root, "Level/Enemies/Orc" (for messages).
    std::string path() const;

  private:
    friend class Scene;
    GameObject(Scene& scene, std::string name, int layer);
    void Attach(std::unique_ptr<Behaviour> behaviour);

    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    const Template* pooledFrom_ = nullptr;  // root of an instance Scene::Spawn made (whole still)
    // Packed: a fighter is some fifteen objects, and these fit the allocator's next smaller block.
    std::uint32_t index_ = 0;  // slot in the scene's object list
    std::uint8_t layer_ = 0;
    bool activeSelf_ : 1 = true;
    bool activeInHierarchy_ : 1 = true;
    bool destroyRequested_ : 1 = false;
    bool spare_ : 1 = false;  // given back, waiting for the next Spawn
};

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& b : behaviours_)
        if (!b->destroyed_)
            if (T* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (T* t = transform_.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& b : behaviours_)
        if (!b->destroyed_)
            if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
}

template <class T>
T* Behaviour::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
