#include "ecs/filter.h"

namespace ecs::detail {

void FilterData::Lock() {
    ++locks;
    world->BeginWalk();
}

void FilterData::Unlock() noexcept {
    if (--locks == 0 && !pending.empty()) {
        // Re-check rather than replay: a member removed and re-added during the walk stays put.
        for (int id : pending) Update(id, world->MaskOf(id));
        pending.clear();
    }
    world->EndWalk();
}

}  // namespace ecs::detail
