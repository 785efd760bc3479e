#pragma once
// Asks for the cache lines of an object ahead of its use, so that a walk over objects scattered on
// the heap waits for several of them at once instead of one after another. A hint: nothing is read,
// nothing can fault, a pointer to freed memory does no harm.
//
//   if (i + kAhead < list.size()) engine::Prefetch(list[i + kAhead]);
#include <cstddef>
#include <cstdint>

namespace engine {

// Read: the walk only looks. Write: the walk will change the lines, so ask for them to own.
enum class PrefetchFor { Read = 0, Write = 1 };

template <PrefetchFor kFor = PrefetchFor::Read>
inline void PrefetchBytes(const void* start, std::size_t bytes) {
    constexpr std::uintptr_t kLine = 64;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) & ~(kLine - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    for (std::uintptr_t line = first; line < end; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line), static_cast<int>(kFor));
}

template <PrefetchFor kFor = PrefetchFor::Read, class T>
void Prefetch(const T* object) {
    PrefetchBytes<kFor>(object, sizeof(T));
}

}  // namespace engine
