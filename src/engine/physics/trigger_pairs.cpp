#include "engine/physics/internal/trigger_pairs.h"

#include <algorithm>

namespace engine {

std::size_t TriggerPairs::Touching() const {
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < pairs_.size(); ++i) n += pairs_[i].touching ? 1 : 0;
    return n;
}

void TriggerPairs::Update(BroadPhase& broad, const CollisionMatrix& matrix, std::vector<TriggerChange>& out) {
    const std::size_t from = out.size();
    for (std::uint32_t i = 0; i < pairs_.size();) {
        ColliderPairs::Pair& p = pairs_[i];
        // Both held still since their last test: it would say what it said then (the pair is here,
        // so its leaves touched and its layers met), and most of a crowd stands at any moment.
        if (p.tested && !broad.ChangedThisRound(p.a) && !broad.ChangedThisRound(p.b)) {
            ++i;
            continue;
        }
        p.tested = true;
        const Proxy& t = broad[p.a];
        const Proxy& o = broad[p.b];
        if (!LeavesTouch(t, o) || !matrix.Collides(t.layer, o.layer)) {
            End(i, out);  // no contact now, and none until a leaf moves or a layer changes
            continue;
        }
        const bool now = ShapesOverlap(t.shape, o.shape);
        if (now != p.touching) {
            p.touching = now;
            out.push_back({now, p.a, p.b});
        }
        ++i;
    }
    broad.NextRound();
    Order(out, from);
}

void TriggerPairs::EndAll(std::uint32_t slot, std::vector<TriggerChange>& out) {
    const std::size_t from = out.size();
    while (pairs_.First(slot) != ColliderPairs::kNone) End(pairs_.First(slot), out);
    Order(out, from);
}

void TriggerPairs::End(std::uint32_t pair, std::vector<TriggerChange>& out) {
    const ColliderPairs::Pair p = pairs_[pair];
    // A pair that never got past the bounds check ends silently, so each leave follows an earlier
    // enter.
    if (p.touching) out.push_back({false, p.a, p.b});
    pairs_.Remove(pair);
}

void TriggerPairs::Order(std::vector<TriggerChange>& out, std::size_t from) {
    // a pair changes at most once per call, so (trigger, other) is a key
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
              [](const TriggerChange& x, const TriggerChange& y) {
                  return x.trigger != y.trigger ? x.trigger < y.trigger : x.other < y.other;
              });
}

}  // namespace engine
