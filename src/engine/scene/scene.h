#pragma once
// A scene: the objects of one level (or menu), their behaviours' callbacks and deferred destroys.
// The SceneManager owns the current scene and drives it from the frame loop; tests may drive a Scene
// directly with RunStarts/RunUpdate/RunLateUpdate/EndOfFrame.
//
//   GameObject* o = scene.CreateObject("cfall", 14);
//   GameObject* clone = scene.Instantiate(*prefab, position, rotation);          // at the scene root
//   auto* view = scene.Instantiate<PlayerCloneView>(*prefab, position, rotation); // its root's view
//   scene.Destroy(o);          // at the end of this frame
//   scene.Destroy(o, 0.7f);    // at the end of the first frame 0.7 scaled seconds from now
//   GameObject* hero = scene.Find("Level/Hero");
//   GameObject* fx = scene.Spawn(*hitFx, position, rotation);   // a pooled instance
//   scene.Destroy(fx);                                          // ...given back at the end of frame
//
// Game code that has no scene at hand uses Scene::Current() (the SceneManager's scene).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/game_object.h"

namespace engine {

class BehaviourRegistry;
class Template;

class Scene {
  public:
    explicit Scene(std::string name = "", const BehaviourRegistry* registry = nullptr);
    ~Scene();  // tears down if not yet torn down
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // The file the scene was built from (empty for one made in code): data kept beside it (a baked
    // navigation mesh) is found from it.
    const std::filesystem::path& file() const { return file_; }
    void SetFile(std::filesystem::path file) { file_ = std::move(file); }
    // Execution orders come from this registry (the global one by default).
    const BehaviourRegistry& registry() const { return *registry_; }

    // The scene the SceneManager runs now; nullptr between scenes or without a manager.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    // A new empty active object at the origin, at the root or under `parent`.
    GameObject* CreateObject(std::string name, int layer = 0, Transform* parent = nullptr);
    // A copy of the template's objects, its root placed at the world pose given (or, without a pose,
    // where the template puts it), at the scene root or under `parent`. Awake/OnEnable of the new
    // behaviours have run when it returns. Returns the root object.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                   Transform* parent = nullptr) {
        return Instantiate(tmpl, position, rotation, parent)->GetComponent<T>();
    }

    // Pooled instances, for what comes and goes all the time (hit effects, bullets): a new one as with
    // Instantiate, or one that was given back, placed where the template puts it (and at the pose
    // given) and active again. A destroyed instance is given back instead of freed: deactivated
    // (OnDisable), detached to the root and kept. So Awake and Start run once per instance, OnEnable
    // and OnDisable each time it comes and goes; templates for it restart in OnEnable (as effects
    // that play on awake do). An instance that lost one of its objects is freed when destroyed.
    GameObject* Spawn(const Template& tmpl);
    GameObject* Spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation);
    // Makes instances of the template and gives them back at once, so that the first `count`
    // spawns of a level make nothing.
    void Prewarm(const Template& tmpl, int count);
    std::size_t spareCount(const Template& tmpl) const;

    // Destroys the object and its children at the end of the frame in which `delay` scaled seconds
    // have passed (0: this frame). OnDisable and OnDestroy run then; the pointers die then, and
    // whoever keeps some outside the scene lets go before (object_pointers.h).
    void Destroy(GameObject* object, float delay = 0);

    // The object at a path of names from a root, "Level/Hero"; nullptr when none.
    GameObject* Find(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // --- driving the scene (the SceneManager does this each frame) ---
    // Start of every behaviour that became active and enabled since the last call, in execution order.
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    // One step of every running routine (Behaviour::StartRoutine), in the order they were started.
    void RunRoutines();
    // Deferred destroys whose time has come (and tidying of the run lists).
    void EndOfFrame();
    // OnDisable then OnDestroy of everything, then the objects go. The scene is empty afterwards.
    void Teardown();

    // While a batch is open, new behaviours get no callbacks; EndBatch gives Awake/OnEnable to all of
    // them in execution order. Loading and instantiating use it so that callbacks see a whole tree.
    void BeginBatch();
    void EndBatch();

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct RoutineSlot {
        Behaviour* owner;  // null once stopped
        Behaviour::Routine step;
    };
    struct PendingDestroy {
        GameObject* object;
        double due;  // scaled Time::time()
    };
    struct Spares {
        const Template* tmpl;
        std::vector<GameObject*> objects;
    };

    GameObject* NewObject(std::string name, int layer, Transform* parent);
    void Adopt(Behaviour& b, int order);
    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b);
    void RefreshActive(GameObject& o, bool parentActive);
    void QueueStart(Behaviour& b);
    void DestroyNow(GameObject& o);
    Spares& SparesOf(const Template& tmpl);
    GameObject* Reuse(const Template& tmpl);
    void GiveBack(GameObject& o);
    void Forget(GameObject& o);
    static void Unlist(std::vector<Behaviour*>& list, const Behaviour* b);
    static void SortByRun(std::vector<Behaviour*>& list);
    static void RunPhase(std::vector<Behaviour*>& list, bool Behaviour::*keeps, void (Behaviour::*call)(),
                         bool& holes);
    void Free(GameObject& o);
    void ReparentRoot(GameObject& o, Transform* oldParent, Transform* newParent);
    void AddRoutine(Behaviour& owner, Behaviour::Routine step);
    void StopRoutines(const Behaviour& owner);

    std::string name_;
    std::filesystem::path file_;
    const BehaviourRegistry* registry_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // Started behaviours with an Update (a LateUpdate) of their own, sorted by (order, seq); null = gone.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startWork_;
    std::vector<Behaviour*> batch_;
    // Scratch of Instantiate and DestroyNow, kept for their capacity.
    std::vector<GameObject*> made_;
    std::vector<Behaviour*> madeBehaviours_;
    std::vector<GameObject*> subtree_;
    std::vector<Spares> spares_;
    std::vector<RoutineSlot> routines_;
    int routineOwners_ = 0;  // live slots; the list is tidied when it reaches 0 holes
    std::vector<PendingDestroy> destroys_;
    std::vector<GameObject*> destroyWork_;
    std::uint64_t nextSeq_ = 1;
    int batchDepth_ = 0;
    bool runListHasHoles_ = false;
    bool tornDown_ = false;
    bool tearingDown_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (GameObject* r : roots_)
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
