#pragma once
// Triggers' contacts. A pair of a trigger and a solid (or body) lives while their fat leaves touch
// and their layers meet; each step an exact shape test says whether they touch, and a change is an
// enter or a leave. The changes of one call come in the order of trigger slot, then other slot, so
// the order never depends on how the trees happen to be built: what sees first is what is first.
#include <cstdint>
#include <vector>

#include "engine/physics/internal/broad_phase.h"
#include "engine/physics/internal/collider_pairs.h"
#include "engine/physics/collision_matrix.h"

namespace engine {

struct TriggerChange {
    bool enter;
    std::uint32_t trigger;
    std::uint32_t other;
};

class TriggerPairs {
  public:
    const ColliderPairs& pairs() const { return pairs_; }
    void Add(std::uint32_t trigger, std::uint32_t other) {
        pairs_.Add(trigger, other);
        ++made_;
    }
    std::size_t Touching() const;
    // Pairs made since the start.
    std::uint64_t made() const { return made_; }

    // One step's tests; ends the pairs whose leaves came apart or whose layers no longer meet.
    void Update(BroadPhase& broad, const CollisionMatrix& matrix, std::vector<TriggerChange>& out);
    // Ends every pair of the collider, with a leave for each it was touching.
    void EndAll(std::uint32_t slot, std::vector<TriggerChange>& out);

  private:
    void End(std::uint32_t pair, std::vector<TriggerChange>& out);
    static void Order(std::vector<TriggerChange>& out, std::size_t from);

    ColliderPairs pairs_;
    std::uint64_t made_ = 0;
};

}  // namespace engine
