#pragma once
// Operations that data reaches by name: an animation event names a function ("OnAnimatorMeleeAttack")
// and the animator calls the operation of that name on every enabled behaviour of its object that
// registered one. Register once, before content runs:
//
//   engine::NamedOperations::Global().Add("OnAnimatorMeleeAttack", &CharacterView::OnAnimatorMeleeAttack);
//   engine::NamedOperations::Global().Add("OnAnimatorMeleeAttack",
//   &CharacterAnimatorEvents::OnAnimatorMeleeAttack);
//
// A call walks the object's behaviours and the few operations of that name; it does not allocate.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/anim_name.h"
#include "engine/scene/behaviour.h"

namespace engine {

class GameObject;

class NamedOperations {
  public:
    static NamedOperations& Global();

    template <class T>
    void Add(std::string_view name, void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "operations belong to behaviours");
        Add(
            AnimName::Intern(name),
            [method](Behaviour& b) {
                T* t = dynamic_cast<T*>(&b);
                if (t) (t->*method)();
                return t != nullptr;
            },
            [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; });
    }
    // `call` runs the operation if the behaviour has it and says whether it did; `takes` says
    // whether a behaviour has it, without running it.
    void Add(AnimName name, std::function<bool(Behaviour&)> call, std::function<bool(const Behaviour&)> takes);

    // Runs `name` on every enabled behaviour of an active `object` that has it; returns how many ran.
    int Call(GameObject& object, AnimName name) const;
    bool Has(AnimName name) const;
    // Whether some behaviour of `object`, enabled or not, has the operation `name` (the load checks:
    // an event that reaches none is a fault of the content).
    bool Reaches(const GameObject& object, AnimName name) const;

  private:
    struct Operation {
        std::function<bool(Behaviour&)> call;
        std::function<bool(const Behaviour&)> takes;
    };
    std::vector<std::vector<Operation>> byName_;  // [name id]
};

}  // namespace engine
