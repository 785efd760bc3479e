/*
 * Stores pairs densely in one array and threads each through two doubly linked lists, one per
 * collider, so a collider's pairs can be walked without a search. links_ runs parallel to pairs_.
 */
#include "engine/physics/internal/collider_pairs.h"

#include <algorithm>

namespace engine {

void ColliderPairs::Add(std::uint32_t a, std::uint32_t b) {
    if (std::max(a, b) >= heads_.size()) heads_.resize(std::max(a, b) + 1, kNone);
    const auto pair = static_cast<std::uint32_t>(pairs_.size());
    pairs_.push_back({a, b, false, false});
    // The pair goes in at the front of both lists, so the old heads become its next entries.
    links_.push_back({{heads_[a], heads_[b]}, {kNone, kNone}});
    for (int side = 0; side < 2; ++side) {
        const std::uint32_t slot = SlotOn(pair, side);
        if (heads_[slot] != kNone) links_[heads_[slot]].prev[Side(heads_[slot], slot)] = pair;
        heads_[slot] = pair;
    }
}

// The last pair fills the gap and changes index: of five pairs, removing 1 moves 4 to 1.
void ColliderPairs::Remove(std::uint32_t pair) {
    Relink(pair, 0, kNone);
    Relink(pair, 1, kNone);
    const auto last = static_cast<std::uint32_t>(pairs_.size() - 1);
    if (pair != last) {
        pairs_[pair] = pairs_[last];
        // Copied after the unlinking, which may have changed these links if the two pairs were
        // neighbours.
        links_[pair] = links_[last];
        Relink(pair, 0, pair);
        Relink(pair, 1, pair);
    }
    pairs_.pop_back();
    links_.pop_back();
}

void ColliderPairs::Relink(std::uint32_t pair, int side, std::uint32_t to) {
    const std::uint32_t slot = SlotOn(pair, side);
    const Links& l = links_[pair];
    // taking the pair out joins its neighbours; moving it keeps them
    const std::uint32_t forPrev = to == kNone ? l.next[side] : to;
    const std::uint32_t forNext = to == kNone ? l.prev[side] : to;
    if (l.prev[side] != kNone) {
        links_[l.prev[side]].next[Side(l.prev[side], slot)] = forPrev;
    } else {
        heads_[slot] = forPrev;
    }
    if (l.next[side] != kNone) links_[l.next[side]].prev[Side(l.next[side], slot)] = forNext;
}

}  // namespace engine
