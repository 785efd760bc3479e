#pragma once
// The set of component types an entity carries, one bit per type in use by its world.
// Filter membership is a compare of two of these, so it costs the same for every filter.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ecs {

// One world can hold this many distinct component types; the game needs well under half.
inline constexpr int kMaxComponentTypes = 256;

class Mask {
  public:
    static constexpr int kWords = kMaxComponentTypes / 64;

    bool Test(int bit) const { return (words_[bit >> 6] >> (bit & 63)) & 1u; }
    void Set(int bit) { words_[bit >> 6] |= std::uint64_t{1} << (bit & 63); }
    void Reset(int bit) { words_[bit >> 6] &= ~(std::uint64_t{1} << (bit & 63)); }
    void Clear() { words_ = {}; }
    std::uint64_t WordAt(int w) const { return words_[w]; }

    // Every bit of `inc` set here and no bit of `exc`.
    bool Matches(const Mask& inc, const Mask& exc) const {
        bool ok = true;
        for (int w = 0; w < kWords; ++w) {
            ok &= (words_[w] & inc.words_[w]) == inc.words_[w];
            ok &= (words_[w] & exc.words_[w]) == 0;
        }
        return ok;
    }
    bool IsEmpty() const {
        std::uint64_t any = 0;
        for (std::uint64_t w : words_) any |= w;
        return any == 0;
    }
    bool Intersects(const Mask& other) const {
        std::uint64_t any = 0;
        for (int w = 0; w < kWords; ++w) any |= words_[w] & other.words_[w];
        return any != 0;
    }
    // Calls f(bit) for every set bit, lowest first.
    template <class F>
    void ForEach(F&& f) const {
        ForEachBit(words_.data(), kWords, f);
    }
    // The same over `count` words of bits held elsewhere.
    template <class F>
    static void ForEachBit(const std::uint64_t* words, int count, F&& f) {
        for (int w = 0; w < count; ++w) {
            for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
                f(w * 64 + std::countr_zero(bits));
        }
    }
    std::size_t Hash() const {
        std::size_t h = 0;
        for (std::uint64_t w : words_) h = h * 0x9e3779b97f4a7c15ULL + (w ^ (w >> 29));
        return h;
    }
    friend bool operator==(const Mask&, const Mask&) = default;

  private:
    std::array<std::uint64_t, kWords> words_{};
};

}  // namespace ecs
