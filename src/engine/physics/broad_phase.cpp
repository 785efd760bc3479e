#include "engine/physics/internal/broad_phase.h"

#include <algorithm>

namespace engine {
namespace {

// Fat leaves let a walking collider keep its leaf for several steps; the exact test decides
// contact, so the slack only costs a few extra pairs.
constexpr float kTreeMargin = 0.3f;

glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btDbvtVolume Bounds(const WorldShape& w) {
    glm::vec3 lo, hi;
    ShapeBounds(w, lo, hi);
    return btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
}

struct SlotCollector final : btDbvt::ICollide {
    std::vector<std::uint32_t>* out = nullptr;
    void Process(const btDbvtNode* n) override { out->push_back(LayerTrees::Slot(n)); }
};

// Hands the sink each leaf the searched collider has no pair with yet, as the pair it makes.
struct PairFinder final : btDbvt::ICollide {
    enum class Role { MovedIsTrigger, FoundIsTrigger, MovedIsBody, FoundIsBody };
    const std::uint32_t* marks = nullptr;
    std::uint32_t stamp = 0;
    std::uint32_t moved = 0;
    Role role = Role::MovedIsTrigger;
    PairSink* sink = nullptr;

    void Process(const btDbvtNode* n) override {
        const std::uint32_t found = LayerTrees::Slot(n);
        // Only a mark equal to the current stamp counts, so marks left by an earlier collider's
        // search need no clearing.
        if (marks[found] == stamp) return;
        switch (role) {
            case Role::MovedIsTrigger:
                sink->TriggerPair(moved, found);
                break;
            case Role::FoundIsTrigger:
                sink->TriggerPair(found, moved);
                break;
            case Role::MovedIsBody:
                sink->BodyPair(moved, found);
                break;
            case Role::FoundIsBody:
                sink->BodyPair(found, moved);
                break;
        }
    }
};

}  // namespace

BroadPhase::BroadPhase() {
    // Only the speed of the triggers' trees depends on their shape (see Optimize).
    TreesOf(ProxyKind::Trigger).ReinsertFrom(4);
}

void BroadPhase::Add(std::uint32_t slot, ProxyKind kind, int layer, const WorldShape& shape) {
    if (slot >= proxies_.size()) {
        proxies_.resize(slot + 1);
        marks_.resize(slot + 1, 0);
        changed_.resize(slot + 1, 0);
    }
    Proxy& p = proxies_[slot];
    p = Proxy{};
    p.kind = kind;
    p.layer = layer;
    p.shape = shape;
    btDbvtVolume v = Bounds(shape);
    v.Expand(btVector3(kTreeMargin, kTreeMargin, kTreeMargin));
    p.leaf = TreesOf(kind).Insert(layer, v, slot);
    p.lo = Glm(v.Mins());
    p.hi = Glm(v.Maxs());
    Changed(slot);
    Moved(slot);
}

void BroadPhase::Remove(std::uint32_t slot) {
    Proxy& p = proxies_[slot];
    TreesOf(p.kind).Remove(p.layer, p.leaf);
    p.leaf = nullptr;
    // The entry in moved_ stays behind; the cleared flag makes FindNewPairs pass over it, as there
    // is no leaf to search with.
    p.moved = false;
}

void BroadPhase::Place(std::uint32_t slot, const WorldShape& shape) {
    Proxy& p = proxies_[slot];
    p.shape = shape;
    Changed(slot);
    glm::vec3 lo, hi;
    ShapeBounds(shape, lo, hi);
    // The leaf's bounds are at hand here: a collider that stays inside them leaves the tree alone.
    if (glm::all(glm::lessThanEqual(p.lo, lo)) && glm::all(glm::greaterThanEqual(p.hi, hi))) return;
    btDbvtVolume v = btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
    if (!TreesOf(p.kind).Update(p.layer, p.leaf, v, kTreeMargin)) return;
    p.lo = Glm(v.Mins());
    p.hi = Glm(v.Maxs());
    Moved(slot);
}

void BroadPhase::SetLayer(std::uint32_t slot, int layer) {
    Proxy& p = proxies_[slot];
    if (p.layer == layer) return;
    p.leaf = TreesOf(p.kind).Move(p.leaf, p.layer, layer);
    p.layer = layer;
    Changed(slot);
    Moved(slot);
}

void BroadPhase::MoveAll() {
    for (std::uint32_t slot = 0; slot < proxies_.size(); ++slot) {
        if (!proxies_[slot].leaf) continue;
        Changed(slot);  // the matrix decides the pair tests too
        Moved(slot);
    }
}

void BroadPhase::Moved(std::uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (p.moved) return;
    p.moved = true;
    moved_.push_back(slot);
}

void BroadPhase::MarkPartners(std::uint32_t slot, const ColliderPairs& pairs) {
    for (std::uint32_t p = pairs.First(slot); p != ColliderPairs::kNone; p = pairs.Next(p, slot))
        marks_[pairs.Partner(p, slot)] = stamp_;
}

void BroadPhase::FindNewPairs(const CollisionMatrix& matrix, const ColliderPairs& triggerPairs,
                              const ColliderPairs& bodyPairs, PairSink& sink) {
    using Role = PairFinder::Role;
    PairFinder finder;
    finder.marks = marks_.data();
    finder.sink = &sink;
    // the sink adds pairs and never moves a leaf, so the list holds still while it is walked
    for (std::uint32_t slot : moved_) {
        Proxy& p = proxies_[slot];
        if (!p.moved) continue;  // removed, or listed twice
        p.moved = false;
        if (++stamp_ == 0) {  // the stamps wrapped: old marks could match again
            std::fill(marks_.begin(), marks_.end(), 0);
            stamp_ = 1;
        }
        // The lists are read afresh for each slot: when two colliders both moved, the pair found
        // by the first is listed by now and the second skips it. This relies on the sink adding to
        // these same lists.
        MarkPartners(slot, triggerPairs);
        MarkPartners(slot, bodyPairs);
        finder.stamp = stamp_;
        finder.moved = slot;
        const std::uint32_t meets = matrix.Row(p.layer).value;
        const btDbvtVolume& v = p.leaf->volume;
        auto search = [&](ProxyKind kind, Role role) {
            finder.role = role;
            TreesOf(kind).Collide(meets, v, stack_, finder);
        };
        switch (p.kind) {
            case ProxyKind::Trigger:
                search(ProxyKind::Solid, Role::MovedIsTrigger);
                search(ProxyKind::Body, Role::MovedIsTrigger);
                break;
            case ProxyKind::Solid:
                search(ProxyKind::Trigger, Role::FoundIsTrigger);
                search(ProxyKind::Body, Role::FoundIsBody);
                break;
            case ProxyKind::Body:
                search(ProxyKind::Trigger, Role::FoundIsTrigger);
                search(ProxyKind::Solid, Role::MovedIsBody);
                break;
        }
    }
    moved_.clear();
}

void BroadPhase::Optimize() {
    // Fighters move a few centimetres a step, so the trees stay close to their shape: a hundredth
    // of the leaves a step keeps queries as quick as a tenth did, at a tenth of the work.
    TreesOf(ProxyKind::Solid).Optimize(100);
    TreesOf(ProxyKind::Body).Optimize(100);
    // The order a search meets leaves in reaches the simulation only through the pairs of bodies
    // (the order solids join it); trigger pairs and queries come out sorted. So the triggers'
    // trees, the eyes of a crowd, may keep a rougher shape for far less work.
    TreesOf(ProxyKind::Trigger).Optimize(1000);
}

template <class Walk>
void BroadPhase::Search(LayerMask mask, bool triggers, std::vector<std::uint32_t>& out, Walk&& walk) const {
    out.clear();
    SlotCollector collect;
    collect.out = &out;
    walk(TreesOf(ProxyKind::Solid), mask.value, collect);
    walk(TreesOf(ProxyKind::Body), mask.value, collect);
    // Tree order depends on how the trees were built, so sorting gives callers a stable one.
    // Triggers are sorted apart, behind the rest: solid 7, body 2 and trigger 1 come out as 2, 7,
    // 1.
    std::sort(out.begin(), out.end());
    if (!triggers) return;
    const auto solids = static_cast<std::ptrdiff_t>(out.size());
    walk(TreesOf(ProxyKind::Trigger), mask.value, collect);
    std::sort(out.begin() + solids, out.end());
}

void BroadPhase::Overlapping(const btDbvtVolume& volume, LayerMask mask, bool triggers,
                             std::vector<std::uint32_t>& out) const {
    Search(mask, triggers, out, [&](const LayerTrees& trees, std::uint32_t layers, SlotCollector& c) {
        trees.Collide(layers, volume, stack_, c);
    });
}

// The two ends must differ, since RayTest divides by the segment's length.
void BroadPhase::Crossed(const glm::vec3& from, const glm::vec3& to, LayerMask mask, bool triggers,
                         std::vector<std::uint32_t>& out) const {
    const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    Search(mask, triggers, out, [&](const LayerTrees& trees, std::uint32_t layers, SlotCollector& c) {
        trees.RayTest(layers, a, b, stack_, c);
    });
}

}  // namespace engine
