/*
 * Reads a material pointer from JSON by looking its name up in the library, so the materials must
 * be defined before the fields that name them are read.
 */
#include "engine/render/material_field.h"

#include <nlohmann/json.hpp>

namespace engine {

void FieldCodec<const Material*>::Read(const nlohmann::json& v, const Material*& out, ReadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        ctx.Error("expected a material name, got " + DescribeJson(v));
        return;
    }
    const Material* m = Materials::Find(v.get<std::string>());
    if (!m) {
        ctx.Error("unknown material \"" + v.get<std::string>() +
                  "\" (materials are defined in materials.json)");
        // After an error `out` keeps its earlier value.
        return;
    }
    out = m;
}

}  // namespace engine
