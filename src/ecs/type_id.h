#pragma once
// Small dense ids for component types and filter handle types, handed out on first use.
// They index plain arrays in the world, so looking up a pool is one load, not a hash.
#include <type_traits>

namespace ecs::detail {

inline int NextComponentTypeId() {
    static int next = 0;
    return next++;
}

inline int NextFilterTypeId() {
    static int next = 0;
    return next++;
}

// A plain static rather than a guarded one: the ECS lives on the main thread, and the check is
// one inlined compare on the hottest path.
template <class T>
int ComponentTypeId() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "component types are plain, unqualified types");
    static int id = -1;
    if (id < 0) [[unlikely]]
        id = NextComponentTypeId();
    return id;
}

template <class F>
int FilterTypeId() {
    static int id = -1;
    if (id < 0) [[unlikely]]
        id = NextFilterTypeId();
    return id;
}

}  // namespace ecs::detail
