#include "ecs/filter.h"

#include <algorithm>

namespace ecs::detail {

#if ECS_RESERVED_POOLS
// Every id the world may hand out, in each of the two arrays.
static constexpr std::size_t kReservedBytes = sizeof(int) * static_cast<std::size_t>(kMaxEntities);
#endif

FilterData::FilterData(World* world, const Mask& inc, const Mask& exc, int capacity)
    : world_(world), inc_(inc), exc_(exc) {
#if ECS_RESERVED_POOLS
    dense_ = static_cast<int*>(ReserveAddressSpace(kReservedBytes));
    try {
        index_ = static_cast<int*>(ReserveAddressSpace(kReservedBytes));
    } catch (...) {
        ReleaseAddressSpace(dense_, kReservedBytes);
        throw;
    }
#endif
    Reserve(capacity);
}

FilterData::~FilterData() {
#if ECS_RESERVED_POOLS
    ReleaseAddressSpace(dense_, kReservedBytes);
    ReleaseAddressSpace(index_, kReservedBytes);
#endif
}

void FilterData::Reserve(int capacity) {
    if (capacity <= capacity_) return;
#if !ECS_RESERVED_POOLS
    auto n = static_cast<std::size_t>(capacity);
    auto dense = std::make_unique<int[]>(n);
    auto index = std::make_unique<int[]>(n);
    if (capacity_ > 0) {
        std::copy_n(dense_, count_, dense.get());
        std::copy_n(index_, capacity_, index.get());
    }
    denseStore_ = std::move(dense);
    indexStore_ = std::move(index);
    dense_ = denseStore_.get();
    index_ = indexStore_.get();
#endif
    capacity_ = capacity;
}

void FilterData::GrowPending() {
    int capacity = pendingCapacity_ < 64 ? 64 : pendingCapacity_ * 2;
    auto grown = std::make_unique<int[]>(static_cast<std::size_t>(capacity));
    std::copy_n(pending_, pendingCount_, grown.get());
    pendingStore_ = std::move(grown);
    pending_ = pendingStore_.get();
    pendingCapacity_ = capacity;
}

void FilterData::ApplyPending() noexcept {
    // A walk that took every member out (the usual fate of a command filter) needs no replay:
    // with no entry noted, each id can leave at most once, and only a member can leave, so as
    // many leaves as members means none is left, whatever their order.
    if (pendingEnters_ == 0 && pendingCount_ == count_) {
        // With many members, one pass over the whole index beats a scattered store per member.
        if (count_ >= capacity_ / 8) {
            std::fill_n(index_, capacity_, 0);
        } else {
            // Locals: the stores into the index would otherwise reload the count every time.
            const int* dense = dense_;
            int* index = index_;
            for (int i = 0, n = count_; i < n; ++i) index[dense[i]] = 0;
        }
        count_ = 0;
        pendingCount_ = 0;
        return;
    }
    // Replayed as if each change had come after the walk. A change can be a no-op by now:
    // an entity that entered and left again during the walk is noted twice.
    const int* p = pending_;
    const int* end = p + pendingCount_;
    for (; p != end; ++p) {
        const int change = *p;
        if (change >= 0) {
            if (!Contains(change)) AddNow(change);
        } else if (Contains(~change)) {
            RemoveNow(~change);
        }
    }
    pendingCount_ = 0;
    pendingEnters_ = 0;
}

}  // namespace ecs::detail
