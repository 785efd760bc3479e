#pragma once
// A set of the 32 object layers, one bit per layer. Data files give it as a list of layer names or
// numbers (or a plain bit mask); queries test an object's layer with Contains(layer).
#include <cstdint>

namespace engine {

constexpr int kLayerCount = 32;

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u};
    }
    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value >> layer & 1u) != 0;
    }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
