#pragma once
// What the load checks read from a compiled template (one not yet built into a scene): which
// component of its root is a given view, and which object a reference field of it points at.
#include <cstddef>

#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace client {

// The component of the template's root object that is a T, or -1.
template <class T>
int RootComponent(const engine::Template& tmpl) {
    const auto& components = tmpl.components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].object == 0 && dynamic_cast<const T*>(components[i].prototype.get()))
            return static_cast<int>(i);
    return -1;
}

// The object that reference field `field` of component `component` points at, or -1 when the
// template leaves it unset; the field is given as a member pointer of a view type V.
template <class V, class F>
int ReferenceTarget(const engine::Template& tmpl, int component, F V::*field) {
    const V probe{};
    const auto* base = reinterpret_cast<const char*>(static_cast<const engine::Behaviour*>(&probe));
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(&(probe.*field)) - base;
    for (const auto& r : tmpl.references())
        if (r.component == component && r.offset == offset) return r.target;
    return -1;
}

}  // namespace client
