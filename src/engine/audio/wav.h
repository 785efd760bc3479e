#pragma once
// Mono samples as a 16-bit PCM WAV file's bytes, for listening to the synthesized sounds offline.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate);

}  // namespace engine
