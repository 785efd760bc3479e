#pragma once
// The shared state of one filter: the members of one distinct set of included and excluded
// types in one world. Every Filter handle over that set (whatever the order of its type lists)
// points here.
#include <cstddef>
#include <vector>

#include "ecs/mask.h"

namespace ecs {
class World;
}

namespace ecs::detail {

struct FilterData {
    World* world = nullptr;
    Mask inc;
    Mask exc;
    std::vector<int> dense;    // member entity ids, in walk order
    std::vector<int> index;    // entity id -> position in `dense` + 1; 0 when not a member
    int locks = 0;             // walks in progress
    std::vector<int> pending;  // ids whose membership changed while locked; re-checked at unlock

    bool Contains(int id) const {
        return static_cast<std::size_t>(id) < index.size() && index[static_cast<std::size_t>(id)] != 0;
    }

    // Brings the membership of `id` in line with its component mask, or notes it for later
    // while the filter is being walked.
    void Update(int id, const Mask& mask) {
        bool should = mask.Matches(inc, exc);
        if (should == Contains(id)) return;
        if (locks > 0) {
            pending.push_back(id);
        } else if (should) {
            AddNow(id);
        } else {
            RemoveNow(id);
        }
    }

    void AddNow(int id) {
        auto uid = static_cast<std::size_t>(id);
        if (uid >= index.size()) index.resize(uid + 1);
        dense.push_back(id);
        index[uid] = static_cast<int>(dense.size());
    }

    // The last member moves into the freed place.
    void RemoveNow(int id) {
        auto uid = static_cast<std::size_t>(id);
        auto pos = static_cast<std::size_t>(index[uid] - 1);
        int last = dense.back();
        dense[pos] = last;
        index[static_cast<std::size_t>(last)] = static_cast<int>(pos + 1);
        dense.pop_back();
        index[uid] = 0;
    }

    // A walk holds the lock; the last unlock applies the deferred membership changes.
    void Lock();
    void Unlock() noexcept;
};

}  // namespace ecs::detail
