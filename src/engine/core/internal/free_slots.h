#pragma once
// Slots of a vector of records handed out again once freed, so handles stay small indices and the
// vector never shuffles live records. A handle pairs the slot with the record's generation, bumped
// on every reuse so a stale handle finds a stranger and is refused.
#include <cstdint>
#include <vector>

namespace engine {

class FreeSlots {
  public:
    // The slot freed last, or a new default record appended at the end.
    template <class Record>
    std::uint32_t Take(std::vector<Record>& records) {
        if (free_.empty()) {
            records.emplace_back();
            return static_cast<std::uint32_t>(records.size() - 1);
        }
        const std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    void Give(std::uint32_t slot) { free_.push_back(slot); }

    // Generation 0 belongs to no handle, so the count skips it when it wraps.
    static std::uint32_t NextGeneration(std::uint32_t generation) {
        return generation + 1 == 0 ? 1 : generation + 1;
    }

  private:
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
