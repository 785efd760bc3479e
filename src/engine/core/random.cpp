#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen{0x5eed'ec40'a2a1ULL};
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

float Random::Value() {
    // 2^24 + 1 equally likely steps from 0 to 1 inclusive: exact in a float, both ends reachable.
    constexpr std::uint64_t kSteps = (1ULL << 24) + 1;
    std::uint64_t n = Generator()() % kSteps;
    return static_cast<float>(static_cast<double>(n) / static_cast<double>(kSteps - 1));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t n;
    do n = Generator()(); while (n >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(n % span));
}

}  // namespace engine
