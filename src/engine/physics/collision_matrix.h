#pragma once
// Which of the 32 layers collide with which. Symmetric; every pair collides until told not to.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/physics_types.h"

namespace engine {

class CollisionMatrix {
  public:
    CollisionMatrix() { rows_.fill(0xFFFFFFFFu); }

    bool Collides(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }
    LayerMask Row(int layer) const { return {rows_[layer & 31]}; }
    void Set(int a, int b, bool collide);

    // Reads a list of layer pairs that do not collide, e.g. [["Eye", "Eye"], [12, 14]]; layers are
    // numbers or names resolved by `layerByName`. Returns an error naming the bad entry, or nothing.
    using LayerLookup = std::function<std::optional<int>(std::string_view)>;
    static std::optional<std::string> ReadIgnoredPairs(const nlohmann::json& pairs,
                                                       const LayerLookup& layerByName, CollisionMatrix& out);

  private:
    std::array<std::uint32_t, kLayerCount> rows_;
};

}  // namespace engine
