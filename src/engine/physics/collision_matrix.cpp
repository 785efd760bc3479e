/*
 * Sets which layers collide, as one 32-bit row of partners per layer, and reads the exceptions
 * from JSON. ReadIgnoredPairs clears pairs through Set in a copy and hands it over once the whole
 * list has passed.
 */
#include "engine/physics/collision_matrix.h"

#include <nlohmann/json.hpp>

namespace engine {

void CollisionMatrix::Set(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        // Both rows change, so the matrix stays symmetric: Set(12, 14, false) clears bit 14 of row
        // 12 and bit 12 of row 14.
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

std::optional<std::string> CollisionMatrix::ReadIgnoredPairs(const nlohmann::json& pairs,
                                                             const LayerLookup& layerByName,
                                                             CollisionMatrix& out) {
    if (!pairs.is_array()) return "expected an array of layer pairs";
    // Starting from what out holds keeps pairs ignored earlier, and an error part way through
    // leaves out untouched.
    CollisionMatrix m = out;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& p = pairs[i];
        std::string where = "pair " + std::to_string(i);
        if (!p.is_array() || p.size() != 2) return where + ": expected two layers";
        int layer[2];
        for (int k = 0; k < 2; ++k) {
            if (p[k].is_number_integer()) {
                int v = p[k].get<int>();
                if (v < 0 || v >= kLayerCount)
                    return where + ": layer " + std::to_string(v) + " is not in 0-31";
                layer[k] = v;
            } else if (p[k].is_string()) {
                auto name = p[k].get<std::string>();
                // With no lookup given, a name is reported as unknown.
                auto v = layerByName ? layerByName(name) : std::nullopt;
                if (!v) return where + ": unknown layer \"" + name + "\"";
                layer[k] = *v;
            } else {
                return where + ": a layer is a number or a name";
            }
        }
        m.Set(layer[0], layer[1], false);
    }
    out = m;
    return std::nullopt;
}

}  // namespace engine
