/*
 * Tracks the enabled scene settings and tells the behaviour registry which fields data files may
 * set. Settings join the list when enabled and leave it when disabled or destroyed, and current()
 * reads its front.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <vector>

#include "engine/render/material_field.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {
namespace {

std::vector<RenderSettings*>& Settings() {
    static std::vector<RenderSettings*> list;
    return list;
}

template <class T>
void Unlist(std::vector<T*>& list, T* item) {
    // Does nothing when the item is absent, so OnDisable and the destructor can both call it.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RenderSettings::~RenderSettings() {
    Unlist(Settings(), this);
}

void RenderSettings::OnEnable() {
    // Unlisting first keeps one entry per object; enabling again moves it to the back.
    Unlist(Settings(), this);
    Settings().push_back(this);
}

void RenderSettings::OnDisable() {
    Unlist(Settings(), this);
}

const RenderSettings* RenderSettings::current() {
    // The longest enabled settings win: with A enabled before B, A is current until it is
    // disabled, then B.
    return Settings().empty() ? nullptr : Settings().front();
}

void RegisterRenderBehaviours(BehaviourRegistry& r) {
    // This table is separate from the names in mesh_data.cpp, so a new kind must be added to both.
    r.AddEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box},
                                     {"Sphere", MeshKind::Sphere},
                                     {"Capsule", MeshKind::Capsule},
                                     {"Cylinder", MeshKind::Cylinder},
                                     {"Plane", MeshKind::Plane},
                                     {"Cone", MeshKind::Cone},
                                     {"Quad", MeshKind::Quad}});
    // The strings are the keys used in data files, so renaming one breaks files that use it. A
    // custom mesh has no key and is set from code.
    r.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("materialSlot", &MeshRenderer::materialSlot)
        .Field("sharedWith", &MeshRenderer::sharedWith)
        .Field("offset", &MeshRenderer::offset)
        .Field("size", &MeshRenderer::size)
        .Field("castShadows", &MeshRenderer::castShadows);
    // These members belong to the Environment base, which RenderSettings inherits.
    r.Add<RenderSettings>("RenderSettings")
        .Field("skyColor", &Environment::skyColor)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd)
        .Field("lightDirection", &Environment::lightDirection)
        .Field("lightColor", &Environment::lightColor)
        .Field("ambientSky", &Environment::ambientSky)
        .Field("ambientGround", &Environment::ambientGround)
        .Field("shadowStrength", &Environment::shadowStrength)
        .Field("shadowDistance", &Environment::shadowDistance);
}

}  // namespace engine
