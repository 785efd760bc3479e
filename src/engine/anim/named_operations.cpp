/*
 * Stores the registered operations in one list per name id and runs or looks them up for an
 * object's behaviours, with Has guarding the index for both Reaches and Call.
 */
#include "engine/anim/named_operations.h"

#include "engine/scene/game_object.h"

namespace engine {

NamedOperations& NamedOperations::Global() {
    static NamedOperations operations;
    return operations;
}

void NamedOperations::Add(AnimName name, std::function<bool(Behaviour&)> call,
                          std::function<bool(const Behaviour&)> takes) {
    // The name id is the index, so the table grows to id + 1: id 5 on an empty table makes six
    // lists, five of them empty, which is why Has also tests for an empty list.
    if (static_cast<int>(byName_.size()) <= name.id())
        byName_.resize(static_cast<std::size_t>(name.id()) + 1);
    byName_[name.id()].push_back({std::move(call), std::move(takes)});
}

bool NamedOperations::Reaches(const GameObject& object, AnimName name) const {
    if (!Has(name)) return false;
    for (const auto& b : object.behaviours())
        for (const Operation& op : byName_[name.id()])
            if (op.takes(*b)) return true;
    return false;
}

bool NamedOperations::Has(AnimName name) const {
    return name.valid() && name.id() < static_cast<int>(byName_.size()) && !byName_[name.id()].empty();
}

int NamedOperations::Call(GameObject& object, AnimName name) const {
    if (!Has(name) || !object.activeInHierarchy()) return 0;
    int ran = 0;
    const auto& calls = byName_[name.id()];
    // By index: an operation may add behaviours to the object.
    for (std::size_t i = 0; i < object.behaviours().size(); ++i) {
        Behaviour& b = *object.behaviours()[i];
        if (!b.isActiveAndEnabled()) continue;
        for (const Operation& op : calls)
            if (op.call(b)) ++ran;
    }
    return ran;
}

}  // namespace engine
