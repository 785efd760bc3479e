#pragma once
// Where every collider is, for the pairs the simulation does not make itself: triggers with the
// solids near them, and solids without a body with the bodies near them. Each kind of collider has
// its trees by layer; a leaf is the collider's bounds made fat, so a walking collider keeps its
// leaf for several steps, and only a collider whose leaf had to move looks for new pairs, in the
// trees of the layers its own can meet.
#include <cstdint>
#include <vector>

#include "engine/physics/internal/collider_pairs.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/internal/layer_trees.h"
#include "engine/physics/internal/shape_math.h"

namespace engine {

enum class ProxyKind : std::uint8_t {
    Trigger,  // pairs with solids and bodies
    Solid,    // follows its object, no body; pairs with triggers and bodies
    Body,     // simulated; pairs with triggers and solids
};

// What the per-step pair tests read of a collider, kept together.
struct Proxy {
    glm::vec3 lo{0.0f}, hi{0.0f};  // the leaf's fat bounds
    int layer = 0;
    ProxyKind kind = ProxyKind::Solid;
    bool moved = false;  // its leaf moved since the last search
    WorldShape shape;
    btDbvtNode* leaf = nullptr;
};

inline bool LeavesTouch(const Proxy& p, const Proxy& q) {
    return p.lo.x <= q.hi.x && q.lo.x <= p.hi.x && p.lo.y <= q.hi.y && q.lo.y <= p.hi.y && p.lo.z <= q.hi.z &&
           q.lo.z <= p.hi.z;
}

// Told of every pair the search finds that the pair lists do not have yet.
class PairSink {
  public:
    virtual void TriggerPair(std::uint32_t trigger, std::uint32_t other) = 0;
    virtual void BodyPair(std::uint32_t body, std::uint32_t solid) = 0;

  protected:
    ~PairSink() = default;
};

class BroadPhase {
  public:
    BroadPhase();

    void Add(std::uint32_t slot, ProxyKind kind, int layer, const WorldShape& shape);
    void Remove(std::uint32_t slot);
    // The collider's new shape or pose.
    void Place(std::uint32_t slot, const WorldShape& shape);
    // Queries see the new layer at once; the collider looks for pairs at the next search.
    void SetLayer(std::uint32_t slot, int layer);
    // Every collider looks for pairs at the next search (the matrix changed).
    void MoveAll();

    const Proxy& operator[](std::uint32_t slot) const { return proxies_[slot]; }

    // Whether the collider's shape, bounds or layer were set since the last NextRound (a collider
    // that holds still keeps every pair test it is in as it was). Kept apart from the proxies, so
    // that a pass over pairs of still colliders reads a few bytes a collider.
    bool ChangedThisRound(std::uint32_t slot) const { return changed_[slot] == round_; }
    void NextRound() { ++round_; }

    // New pairs of the colliders whose leaves moved since the last search, on layers that meet.
    void FindNewPairs(const CollisionMatrix& matrix, const ColliderPairs& triggerPairs,
                      const ColliderPairs& bodyPairs, PairSink& sink);
    void Optimize();

    // Slots of the colliders whose leaves touch the volume (or that the segment crosses), on the
    // layers of `mask`: solids and bodies first, then triggers if `triggers`; each part in slot order.
    void Overlapping(const btDbvtVolume& volume, LayerMask mask, bool triggers,
                     std::vector<std::uint32_t>& out) const;
    void Crossed(const glm::vec3& from, const glm::vec3& to, LayerMask mask, bool triggers,
                 std::vector<std::uint32_t>& out) const;

  private:
    LayerTrees& TreesOf(ProxyKind kind) { return trees_[static_cast<int>(kind)]; }
    const LayerTrees& TreesOf(ProxyKind kind) const { return trees_[static_cast<int>(kind)]; }
    void Moved(std::uint32_t slot);
    void Changed(std::uint32_t slot) { changed_[slot] = round_; }
    void MarkPartners(std::uint32_t slot, const ColliderPairs& pairs);
    template <class Walk>
    void Search(LayerMask mask, bool triggers, std::vector<std::uint32_t>& out, Walk&& walk) const;

    std::vector<Proxy> proxies_;
    LayerTrees trees_[3];  // by ProxyKind
    std::vector<std::uint32_t> moved_;
    std::vector<std::uint32_t> changed_;  // by slot: the round it last changed in
    std::uint32_t round_ = 1;
    // Partners of the collider being searched for carry its stamp, so the search skips them.
    std::vector<std::uint32_t> marks_;
    std::uint32_t stamp_ = 0;
    mutable btNodeStack stack_;
};

}  // namespace engine
