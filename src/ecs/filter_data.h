#pragma once
// The shared state of one filter: the members of one distinct set of included and excluded
// types in one world. Every Filter handle over that set (whatever the order of its type lists)
// points here.
//
// The member list and the id -> position index are sized to the world's entity capacity, so a
// membership change is a few stores with no bounds or growth checks.
#include <cstddef>
#include <memory>
#include <vector>

#include "ecs/mask.h"

namespace ecs {
class World;
}

namespace ecs::detail {

#if defined(__GNUC__)
#define ECS_INLINE [[gnu::always_inline]] inline
#else
#define ECS_INLINE inline
#endif

class FilterData {
  public:
    FilterData(World* world, const Mask& inc, const Mask& exc, int capacity);

    World* GetWorld() const { return world_; }
    const Mask& Included() const { return inc_; }
    const Mask& Excluded() const { return exc_; }
    bool Matches(const Mask& m) const { return m.Matches(inc_, exc_); }

    int Count() const { return count_; }
    // Member entity ids in walk order.
    const int* Members() const { return dense_.get(); }
    bool Contains(int id) const { return index_[static_cast<std::size_t>(id)] != 0; }

    // Called when entity `id` comes to match (Enter) or stops matching (Leave). Outside a walk
    // the members are exactly the matching entities; during one the change waits for its end.
    ECS_INLINE void Enter(int id) {
        if (locks_ > 0) {
            pending_.push_back(id);
        } else {
            AddNow(id);
        }
    }
    ECS_INLINE void Leave(int id) {
        if (locks_ > 0) {
            pending_.push_back(~id);
        } else {
            RemoveNow(id);
        }
    }

    // A walk holds the lock; the last unlock applies the deferred changes in the order made.
    void Lock();
    void Unlock() noexcept;

    // The world grew: room for ids below `capacity`.
    void Reserve(int capacity);
    void AddNow(int id) {
        dense_[static_cast<std::size_t>(count_)] = id;
        index_[static_cast<std::size_t>(id)] = ++count_;
    }

  private:
    // The last member moves into the freed place.
    void RemoveNow(int id) {
        auto uid = static_cast<std::size_t>(id);
        auto pos = static_cast<std::size_t>(index_[uid] - 1);
        int last = dense_[static_cast<std::size_t>(--count_)];
        dense_[pos] = last;
        index_[static_cast<std::size_t>(last)] = static_cast<int>(pos + 1);
        index_[uid] = 0;
    }

    int count_ = 0;
    int locks_ = 0;
    std::unique_ptr<int[]> dense_;
    std::unique_ptr<int[]> index_;  // entity id -> position + 1; 0 when not a member
    std::vector<int> pending_;      // deferred changes: id to enter, ~id to leave
    World* world_;
    Mask inc_;
    Mask exc_;
    int capacity_ = 0;
};

}  // namespace ecs::detail
