#pragma once
// Lets data files name materials in behaviour fields: "dieMaterial": "dead", "materials": ["team", "skin"].
// A name that content/materials.json does not define is a load error naming the field; null is no material.
#include "engine/render/material.h"
#include "engine/scene/field_codec.h"

namespace engine {

template <>
struct FieldCodec<const Material*> {
    static void Read(const nlohmann::json& v, const Material*& out, ReadContext& ctx);
};

}  // namespace engine
