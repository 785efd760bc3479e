#pragma once
// The audio's own random numbers (noise, pitch variation): a xorshift generator apart from the
// game's shared one, so making or playing sounds never moves a seeded run.
#include <cstdint>

namespace engine {

class AudioRandom {
  public:
    explicit AudioRandom(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

  private:
    std::uint32_t state_;
};

}  // namespace engine
