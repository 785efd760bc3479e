#include "ecs/pool.h"

#include <stdexcept>
#include <string>

#if ECS_RESERVED_POOLS
#include <sys/mman.h>

namespace ecs::detail {

// Reserved without swap accounting: a pool keeps room for every id a world may hand out, and
// only the chunks it makes are ever backed by memory.
void* ReserveAddressSpace(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw std::runtime_error("ecs: cannot reserve " + std::to_string(bytes >> 20) +
                                 " MiB of address space for a component pool (is the address space limited, ulimit -v?)");
    return p;
}

void ReleaseAddressSpace(void* base, std::size_t bytes) noexcept { munmap(base, bytes); }

}  // namespace ecs::detail
#endif
