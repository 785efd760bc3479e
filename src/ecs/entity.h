#pragma once
// Entity handle: id, generation and owning world. Cheap to copy and to keep in components;
// a handle kept past its entity's death (or its world's) simply stops being alive. The member
// templates are defined with the world ("ecs/world.h"): a file that calls them includes it.
#include <cstdint>

#include "ecs/fwd.h"

namespace ecs {

struct Entity {
    std::int32_t id = 0;
    std::uint16_t gen = 0;
    World* world = nullptr;

    // The entity's component of type T, added first when it has none (a new one starts zeroed,
    // then T::AutoReset() runs if T has it). Throws std::logic_error on a handle that is not alive.
    template <class T>
    T& Get() const;
    template <class T>
    bool Has() const;
    // Removes T if present; removing the last component destroys the entity. No-op when not alive.
    template <class T>
    void Del() const;
    // Removes every component and frees the entity. No-op when not alive.
    void Destroy() const;

    bool IsAlive() const;
    bool IsNull() const { return id == 0 && gen == 0; }

    friend bool operator==(const Entity& a, const Entity& b) {
        return a.id == b.id && a.gen == b.gen && a.world == b.world;
    }
    friend bool operator!=(const Entity& a, const Entity& b) { return !(a == b); }
};

}  // namespace ecs
