#pragma once
// The look of a scene: sky and fog colours, the sun's direction and colour, ambient light and how
// dark shadows are. One per scene; without it the renderer uses the Environment defaults.
//   {"type": "RenderSettings", "skyColor": [0.6, 0.8, 0.95], "lightDirection": [-0.3, -1, 0.4]}
#include "engine/render/camera_view.h"
#include "engine/scene/behaviour.h"

namespace engine {

class RenderSettings : public Behaviour, public Environment {
  public:
    RenderSettings() = default;
    RenderSettings(const RenderSettings& other) : Behaviour(other), Environment(other) {}
    const Environment& environment() const { return *this; }
    ~RenderSettings() override;

    // The settings of the current scene, or null.
    static const RenderSettings* current();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BehaviourRegistry;
// Registers MeshRenderer, RenderSettings and the mesh kinds for data files.
void RegisterRenderBehaviours(BehaviourRegistry& registry);

}  // namespace engine
