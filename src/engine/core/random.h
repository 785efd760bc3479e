#pragma once
// The engine's shared random generator. One generator for the whole process, seeded at start
// (--seed N), so that a run with a seed and a fixed delta repeats exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform float in [0, 1]; both ends can come out.
    static float Value();
    // Uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
};

}  // namespace engine
