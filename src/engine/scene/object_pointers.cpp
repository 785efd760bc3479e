/*
 * Finds pointers still kept into objects that are about to be freed. DyingObjects indexes the
 * addresses of those objects and their parts, and CheckNoneInto passes that index to each
 * signed-up keeper, failing on the first pointer one reports. It must run while the objects are
 * still alive, since messages read their paths.
 */
#include "engine/scene/object_pointers.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/debug_check.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/game_object.h"

namespace engine {

DyingObjects::DyingObjects(std::span<GameObject* const> objects, const BehaviourRegistry& names) {
    for (const GameObject* o : objects) {
        parts_.emplace(o, Part{o, ""});
        parts_.emplace(o->transform(), Part{o, "Transform"});
        for (const auto& owned : o->behaviours()) {
            const Behaviour& b = *owned;
            parts_.emplace(&b, Part{o, names.NameOf(typeid(b))});
        }
    }
}

std::string DyingObjects::Describe(const void* p) const {
    // Only the address is compared and p is never followed, so a stale pointer can be asked about.
    auto it = parts_.find(p);
    if (it == parts_.end()) return "";
    const std::string object = "\"" + it->second.object->path() + "\"";
    return it->second.what.empty() ? object : "the " + it->second.what + " of " + object;
}

std::vector<const ObjectPointerKeeper*>& ObjectPointerKeepers::List() {
    // Built on first use, so a keeper can sign up during static initialisation.
    static std::vector<const ObjectPointerKeeper*> keepers;
    return keepers;
}

void ObjectPointerKeepers::Add(const ObjectPointerKeeper& keeper) {
    // The list does not own keepers, so each must be removed before it is destroyed.
    List().push_back(&keeper);
}

void ObjectPointerKeepers::Remove(const ObjectPointerKeeper& keeper) {
    std::erase(List(), &keeper);
}

bool ObjectPointerKeepers::any() {
    return !List().empty();
}

void ObjectPointerKeepers::CheckNoneInto(std::span<GameObject* const> objects,
                                         const BehaviourRegistry& names) {
    if (List().empty() || objects.empty()) return;
    const DyingObjects dying(objects, names);
    for (const ObjectPointerKeeper* k : List())
        if (std::string found = k->FindPointerInto(dying); !found.empty())
            FailCheck("Scene| an object is destroyed while a pointer to it is kept: " + found);
}

}  // namespace engine
