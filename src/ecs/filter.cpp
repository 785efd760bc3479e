#include "ecs/filter.h"

#include <algorithm>

namespace ecs::detail {

FilterData::FilterData(World* world, const Mask& inc, const Mask& exc, int capacity)
    : world_(world), inc_(inc), exc_(exc) {
    Reserve(capacity);
}

void FilterData::Reserve(int capacity) {
    if (capacity <= capacity_) return;
    auto n = static_cast<std::size_t>(capacity);
    auto dense = std::make_unique<int[]>(n);
    auto index = std::make_unique<int[]>(n);
    if (capacity_ > 0) {
        std::copy_n(dense_.get(), count_, dense.get());
        std::copy_n(index_.get(), capacity_, index.get());
    }
    dense_ = std::move(dense);
    index_ = std::move(index);
    capacity_ = capacity;
}

void FilterData::Lock() {
    ++locks_;
    world_->BeginWalk();
}

void FilterData::Unlock() noexcept {
    if (--locks_ == 0 && !pending_.empty()) {
        // Replayed as if each change had come after the walk. A change can be a no-op by now:
        // an entity that entered and left again during the walk is noted twice.
        for (int p : pending_) {
            if (p >= 0) {
                if (!Contains(p)) AddNow(p);
            } else if (Contains(~p)) {
                RemoveNow(~p);
            }
        }
        pending_.clear();
    }
    world_->EndWalk();
}

}  // namespace ecs::detail
