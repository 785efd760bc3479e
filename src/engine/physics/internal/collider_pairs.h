#pragma once
// Pairs of colliders (by slot), each pair also on a list of each of its two colliders. A collider's
// own pairs are at hand without a search: removing a collider costs what it had, and a collider
// that looks for new pairs knows which it has already. Removing a pair moves the last one into
// its place. The lists are links inside the pair records, so the steady state allocates nothing.
#include <cstdint>
#include <vector>

namespace engine {

class ColliderPairs {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Pair {
        std::uint32_t a;
        std::uint32_t b;
        bool touching;  // the trigger pairs' contact; other uses leave it false
        bool tested;    // the trigger pairs: `touching` was decided at least once
    };

    // The caller knows the pair is new.
    void Add(std::uint32_t a, std::uint32_t b);
    void Remove(std::uint32_t pair);

    std::size_t size() const { return pairs_.size(); }
    Pair& operator[](std::uint32_t pair) { return pairs_[pair]; }
    const Pair& operator[](std::uint32_t pair) const { return pairs_[pair]; }

    // The collider's pairs: First, then Next until kNone.
    std::uint32_t First(std::uint32_t slot) const { return slot < heads_.size() ? heads_[slot] : kNone; }
    std::uint32_t Next(std::uint32_t pair, std::uint32_t slot) const {
        return links_[pair].next[Side(pair, slot)];
    }
    std::uint32_t Partner(std::uint32_t pair, std::uint32_t slot) const {
        return pairs_[pair].a == slot ? pairs_[pair].b : pairs_[pair].a;
    }

  private:
    // [0] on a's list, [1] on b's.
    struct Links {
        std::uint32_t next[2];
        std::uint32_t prev[2];
    };

    int Side(std::uint32_t pair, std::uint32_t slot) const { return pairs_[pair].a == slot ? 0 : 1; }
    std::uint32_t SlotOn(std::uint32_t pair, int side) const {
        return side == 0 ? pairs_[pair].a : pairs_[pair].b;
    }
    // Points the neighbours of `pair` on one list at `to` (kNone: takes it out of the list).
    void Relink(std::uint32_t pair, int side, std::uint32_t to);

    std::vector<Pair> pairs_;
    std::vector<Links> links_;
    std::vector<std::uint32_t> heads_;  // by slot
};

}  // namespace engine
