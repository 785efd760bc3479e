#pragma once
// Small dense ids for component types and filter handle types, handed out on first use.
// They index plain arrays in the world, so looking up a pool is one load, not a hash.
#include <cstdint>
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

// A plain variable rather than a guarded static: the ECS lives on the main thread.
template <class T>
inline int componentTypeId = -1;

template <class T>
int ComponentTypeId() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "component types are plain, unqualified types");
    if (componentTypeId<T> < 0) [[unlikely]]
        componentTypeId<T> = NextComponentTypeId();
    return componentTypeId<T>;
}

// The id as a table index without handing one out: before the type's first use anywhere it is
// the largest index, which no table holds, so a lookup needs no separate check.
template <class T>
std::uint32_t ComponentTypeIndex() {
    return static_cast<std::uint32_t>(componentTypeId<T>);
}

template <class F>
int FilterTypeId() {
    static int id = -1;
    if (id < 0) [[unlikely]]
        id = NextFilterTypeId();
    return id;
}

}  // namespace ecs::detail
