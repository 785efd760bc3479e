#pragma once
// Raw pointers into scene objects kept outside the scene. The game's components keep pointers to
// the transforms, animators, agents and views of scene objects; what keeps those sound is one rule:
// a keeper lets go of its pointers into an object before the object is destroyed (an entity goes
// before its object, a world before the objects of its scene). Keepers sign up here for as long as
// they keep pointers; with the debug checks on, the scene asks them before it frees objects, and a
// pointer still kept into one stops the program with a message naming the object and the keeper.
//
//   class WorldPointerCheck : public engine::ObjectPointerKeeper { ... FindPointerInto ... };
//   ObjectPointerKeepers::Add(check);  ...  ObjectPointerKeepers::Remove(check);
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class BehaviourRegistry;
class GameObject;
class Transform;

// The objects about to be freed, with their transforms and behaviours.
class DyingObjects {
  public:
    DyingObjects(std::span<GameObject* const> objects, const BehaviourRegistry& names);

    // What `p` is when it points at a dying object, its transform or one of its behaviours, for a
    // message ("the Animator of \"Level/Clone\""); empty when it points at none of them.
    std::string Find(const GameObject* p) const { return Describe(p); }
    std::string Find(const Transform* p) const { return Describe(p); }
    std::string Find(const Behaviour* p) const { return Describe(p); }

  private:
    struct Part {
        const GameObject* object;
        std::string what;  // "" for the object itself
    };
    std::string Describe(const void* p) const;

    std::unordered_map<const void*, Part> parts_;
};

class ObjectPointerKeeper {
  public:
    virtual ~ObjectPointerKeeper() = default;
    // One pointer it keeps into `dying`, described for the message ("the Character of entity 12
    // points at the Animator of \"Clone\""); empty when it keeps none.
    virtual std::string FindPointerInto(const DyingObjects& dying) const = 0;
};

class ObjectPointerKeepers {
  public:
    static void Add(const ObjectPointerKeeper& keeper);
    static void Remove(const ObjectPointerKeeper& keeper);
    static bool any();
    // Asks every keeper about these objects; a pointer still kept into one stops the program.
    static void CheckNoneInto(std::span<GameObject* const> objects, const BehaviourRegistry& names);

  private:
    static std::vector<const ObjectPointerKeeper*>& List();
};

}  // namespace engine
