#pragma once
// The shared state of one filter: the members of one distinct set of included and excluded
// types in one world. Every Filter handle over that set (whatever the order of its type lists)
// points here.
//
// The member list and the id -> position index have room for every id the world may hand out, so
// a membership change is a few stores with no bounds or growth checks. Where the platform lets a
// program reserve address space (see pool.h) both are reserved runs the system backs with memory
// only where they are written: the member list as far as the members reach, the index in the
// pages that hold a member's id, so a filter with few members costs little. Elsewhere they are
// arrays sized to the world's entity capacity. The fields a change touches come first, together
// in one cache line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ecs/config.h"
#include "ecs/mask.h"
#include "ecs/pool.h"

namespace ecs {
class World;
}

namespace ecs::detail {

class FilterData {
  public:
    FilterData(World* world, const Mask& inc, const Mask& exc, int capacity);
    ~FilterData();
    FilterData(const FilterData&) = delete;
    FilterData& operator=(const FilterData&) = delete;

    World* GetWorld() const { return world_; }
    const Mask& Included() const { return inc_; }
    const Mask& Excluded() const { return exc_; }
    bool Matches(const Mask& m) const { return m.Matches(inc_, exc_); }

    int Count() const { return count_; }
    // Member entity ids in walk order.
    const int* Members() const { return dense_; }
    bool Contains(int id) const { return index_[static_cast<std::size_t>(id)] != 0; }

    // Called when entity `id` comes to match (Enter) or stops matching (Leave). Outside a walk
    // the members are exactly the matching entities; during one the change waits for its end.
    ECS_INLINE void Enter(int id) {
        if (!TryEnter(id)) [[unlikely]] {
            GrowPending();
            TryEnter(id);
        }
    }
    ECS_INLINE void Leave(int id) {
        if (!TryLeave(id)) [[unlikely]] {
            GrowPending();
            TryLeave(id);
        }
    }

    // The same without ever growing the deferred list: false, with nothing done, when a
    // deferred change finds it full. A loop of these calls nothing, so it needs no saved registers.
    ECS_INLINE bool TryEnter(int id) {
        if (locks_ > 0) {
            if (pendingCount_ == pendingCapacity_) [[unlikely]]
                return false;
            ++pendingEnters_;
            pending_[static_cast<std::size_t>(pendingCount_++)] = id;
        } else {
            AddNow(id);
        }
        return true;
    }
    ECS_INLINE bool TryLeave(int id) {
        if (locks_ > 0) {
            if (pendingCount_ == pendingCapacity_) [[unlikely]]
                return false;
            pending_[static_cast<std::size_t>(pendingCount_++)] = ~id;
        } else {
            RemoveNow(id);
        }
        return true;
    }

    // A walk holds the lock; the last unlock applies the deferred changes in the order made.
    // Defined in filter.h, where the world is known: inline, as every walk takes and gives one.
    inline void Lock();
    inline void Unlock() noexcept;

    // The world grew: room for ids below `capacity`.
    void Reserve(int capacity);

    // The unlocked changes themselves. Locals keep the compiler from reloading the fields after
    // every store into the arrays, which it would otherwise have to assume alias them.
    // The count is stored first: the next change to this filter reads it back at once, and
    // the member-list store ahead of it has an address that comes late.
    // Ids and positions index as unsigned numbers: see World::SlotOf.
    ECS_INLINE void AddNow(int id) {
        int* dense = dense_;
        int* index = index_;
        const int count = count_;
        count_ = count + 1;
        index[static_cast<std::uint32_t>(id)] = count + 1;
        dense[static_cast<std::uint32_t>(count)] = id;
    }
    // The last member moves into the freed place.
    ECS_INLINE void RemoveNow(int id) {
        int* dense = dense_;
        int* index = index_;
        const int count = count_ - 1;
        const int pos = index[static_cast<std::uint32_t>(id)];  // position + 1
        count_ = count;
        index[static_cast<std::uint32_t>(id)] = 0;
        if (pos <= count) {
            const int last = dense[static_cast<std::uint32_t>(count)];
            dense[static_cast<std::uint32_t>(pos - 1)] = last;
            index[static_cast<std::uint32_t>(last)] = pos;
        }
    }

  private:
    ECS_NOINLINE void GrowPending();
    ECS_NOINLINE void ApplyPending() noexcept;

    int* dense_ = nullptr;
    int* index_ = nullptr;  // entity id -> position + 1; 0 when not a member
    int count_ = 0;
    int locks_ = 0;
    int* pending_ = nullptr;  // deferred changes in order: id to enter, ~id to leave
    int pendingCount_ = 0;
    int pendingCapacity_ = 0;
    int pendingEnters_ = 0;
    World* world_;
    int capacity_ = 0;  // ids the world has room for
#if !ECS_RESERVED_POOLS
    std::unique_ptr<int[]> denseStore_;
    std::unique_ptr<int[]> indexStore_;
#endif
    std::unique_ptr<int[]> pendingStore_;
    Mask inc_;
    Mask exc_;
};

}  // namespace ecs::detail
