/*
 * Tracks the enabled cameras and render settings, and registers the render behaviours under their
 * data file names. Enabling an object adds it to a list, disabling or destroying it takes it out,
 * and main() and current() return the front entry or null. The lists hold plain pointers and own
 * nothing, so removal in the destructors is what keeps them from dangling.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/material_field.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}

std::vector<RenderSettings*>& Settings() {
    static std::vector<RenderSettings*> list;
    return list;
}

// Does nothing when the item is absent, so a destructor may call it after OnDisable already has.
template <class T>
void Unlist(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// listed_ is left at false on purpose: the copy is not in the list yet, and a copied true would
// make its OnEnable skip adding it. A new camera setting must be added here by hand or copies lose
// it.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      minHorizontalFieldOfView(other.minHorizontalFieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane) {}

Camera::~Camera() {
    Unlist(Cameras(), this);
}

void Camera::OnEnable() {
    // The flag keeps a second enable from listing the camera twice, and the camera keeps its place
    // in the order.
    if (!listed_) Cameras().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    Unlist(Cameras(), this);
    listed_ = false;
}

Camera* Camera::main() {
    return Cameras().empty() ? nullptr : Cameras().front();
}

// The result is a snapshot: moving the transform afterwards does not change it, so take it once
// the camera has its pose for the frame.
CameraView Camera::view() const {
    CameraView v;
    v.position = transform()->position();
    v.rotation = transform()->rotation();
    v.fieldOfView = fieldOfView;
    v.minHorizontalFieldOfView = minHorizontalFieldOfView;
    v.nearPlane = nearClipPlane;
    v.farPlane = farClipPlane;
    return v;
}

RenderSettings::~RenderSettings() {
    Unlist(Settings(), this);
}

void RenderSettings::OnEnable() {
    // Removing first prevents duplicates without a flag. Unlike a camera, settings enabled again
    // while listed move to the back, which can make another object current.
    Unlist(Settings(), this);
    Settings().push_back(this);
}

void RenderSettings::OnDisable() {
    Unlist(Settings(), this);
}

const RenderSettings* RenderSettings::current() {
    return Settings().empty() ? nullptr : Settings().front();
}

// The strings are the names data files use, so renaming one breaks files that contain it, while a
// C++ member can be renamed freely.
void RegisterRenderBehaviours(BehaviourRegistry& r) {
    r.AddEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box},
                                     {"Sphere", MeshKind::Sphere},
                                     {"Capsule", MeshKind::Capsule},
                                     {"Cylinder", MeshKind::Cylinder},
                                     {"Plane", MeshKind::Plane},
                                     {"Cone", MeshKind::Cone},
                                     {"Quad", MeshKind::Quad}});
    r.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("materialSlot", &MeshRenderer::materialSlot)
        .Field("sharedWith", &MeshRenderer::sharedWith)
        .Field("offset", &MeshRenderer::offset)
        .Field("size", &MeshRenderer::size)
        .Field("castShadows", &MeshRenderer::castShadows);
    r.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
    // The fields are inherited, hence the pointers to Environment members.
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
