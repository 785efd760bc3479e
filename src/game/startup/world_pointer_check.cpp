/*
 * Searches the live components of a world for a pointer into objects that are being destroyed, and
 * describes the first one found. A check enters itself in the engine's list of pointer keepers for
 * its lifetime. When asked, it tries every catalogued component type on each entity and passes
 * what exists to FindIn, which picks the way to search a value by its type at compile time. An
 * empty string means nothing was found.
 */
#include "game/startup/world_pointer_check.h"

#include <concepts>
#include <type_traits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/debug_check.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "game/data/component_catalogue.h"
#include "game/util/record_fields.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"
#include "game/views/hud_views.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"

namespace client {
namespace {

// What a scene object is made of: the object, its transform, its behaviours. A component field
// pointing at a type declared but not included here fails to compile: include its header.
template <class T>
concept ScenePart = std::same_as<T, engine::GameObject> || std::same_as<T, engine::Transform> ||
    std::derived_from<T, engine::Behaviour>;

template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;

// The first pointer into a dying object among the value's pointers, lists and nested records.
template <class V>
std::string FindIn(const V& value, const engine::DyingObjects& dying) {
    // A null pointer, or one to something that is not part of a scene object, counts as no find.
    if constexpr (std::is_pointer_v<V>) {
        if constexpr (ScenePart<std::remove_cv_t<std::remove_pointer_t<V>>>)
            return value ? dying.Find(value) : std::string();
        else
            return {};
    } else if constexpr (kIsVector<V>) {
        for (const auto& element : value)
            if (std::string found = FindIn(element, dying); !found.empty()) return found;
        return {};
    } else if constexpr (std::is_class_v<V> && std::is_aggregate_v<V>) {
        // Only aggregates can be taken apart field by field. A class with private members or its
        // own constructors falls to the last branch, and pointers inside it are not seen.
        std::string found;
        ForEachField(value, [&](const auto& field) {
            if (found.empty()) found = FindIn(field, dying);
        });
        return found;
    } else {
        return {};
    }
}

}  // namespace

WorldPointerCheck::WorldPointerCheck(ecs::World& world) : world_(world) {
    // Without debug checks the keeper never joins the list, so the search costs nothing.
    if (engine::kDebugChecks) engine::ObjectPointerKeepers::Add(*this);
}

WorldPointerCheck::~WorldPointerCheck() {
    engine::ObjectPointerKeepers::Remove(*this);
}

std::string WorldPointerCheck::FindPointerInto(const engine::DyingObjects& dying) const {
    std::string found;
    world_.ForEachEntity([&](ecs::Entity e) {
        ForEachComponentType([&]<class T>(std::string_view name) {
            // The visits cannot be broken off, so after the first find the remaining ones return
            // here.
            if (!found.empty()) return;
            const T* component = world_.FindComponent<T>(e.id);
            if (!component) return;
            if (std::string target = FindIn(*component, dying); !target.empty())
                found = "the " + std::string(name) + " of entity " + std::to_string(e.id) + " points at " +
                        target;
        });
    });
    return found;
}

}  // namespace client
