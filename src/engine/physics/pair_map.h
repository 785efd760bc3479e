#pragma once
// Open-addressing map from a 64-bit pair key to a 32-bit index, for the trigger pairs the
// broadphase reports. Linear probing with backward-shift deletion: no tombstones, no node
// allocation, so the steady state allocates nothing.
#include <cstdint>
#include <vector>

namespace engine {

class PairMap {
  public:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

    std::uint32_t Find(std::uint64_t key) const {
        if (slots_.empty()) return kMissing;
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.value == kMissing) return kMissing;
            if (s.key == key) return s.value;
        }
    }

    // Inserts or overwrites.
    void Set(std::uint64_t key, std::uint32_t value) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.value == kMissing) {
                s = {key, value};
                ++count_;
                return;
            }
            if (s.key == key) {
                s.value = value;
                return;
            }
        }
    }

    void Erase(std::uint64_t key) {
        if (slots_.empty()) return;
        std::size_t i = Home(key);
        for (;; i = (i + 1) & mask_) {
            if (slots_[i].value == kMissing) return;
            if (slots_[i].key == key) break;
        }
        // shift later members of the probe run back into the hole
        for (std::size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
            if (slots_[j].value == kMissing) break;
            std::size_t home = Home(slots_[j].key);
            bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i].value = kMissing;
        --count_;
    }

    std::size_t size() const { return count_; }

  private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t value = kMissing;
    };

    std::size_t Home(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & mask_;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.value != kMissing) Set(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
