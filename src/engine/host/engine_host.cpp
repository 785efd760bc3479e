#include "engine/host/engine_host.h"

#include "engine/render/render_settings.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {

void EngineHost::Register(BehaviourRegistry& registry) {
    // Registering twice is harmless (a type's fields start afresh), so tests may call this freely.
    UiModule::Register(registry);
    CameraModule::Register(registry);
    PhysicsModule::Register(registry);
    NavModule::Register(registry);
    AnimModule::Register(registry);
    FxModule::Register(registry);
    RegisterRenderBehaviours(registry);
}

std::optional<std::string> EngineHost::ReadSettings(const ProjectSettings& project, EngineSettings& out) {
    EngineSettings s = out;
    if (auto error = PhysicsModule::ReadSettings(project, s.physics)) return error;
    if (auto error = NavModule::ReadSettings(project, s.navigation)) return error;
    out = s;
    return std::nullopt;
}

EngineHost::EngineHost(SceneManager::Builder scenes, const BehaviourRegistry* registry,
                       const EngineSettings& settings)
    : physics_(settings.physics), navigation_(settings.navigation), scenes_(std::move(scenes), registry) {
    // In the order of the frame. Hooks of one phase run by their order numbers; attaching in frame
    // order only settles ties, and keeps this list readable as the frame.
    ui_.Attach(loop_);          // input: pointers to widgets; late update: health bars
    physics_.Attach(loop_);     // fixed steps with their trigger calls; end of frame: leaves
    scenes_.Attach(loop_);      // update, late update; end of frame: destroys, scene loads
    fx_.Attach(loop_);          // tweens and routines; render: particles
    anims_.Attach(loop_);       // animators
    navigation_.Attach(loop_);  // crowd agents
    cameras_.Attach(loop_);     // late update: the camera brain
}

void EngineHost::StartGraphics(const RenderOptions& options, std::string* notice) {
    if (graphics_) return;
    std::string ignored;
    graphics_ = Graphics::Start(options, notice ? notice : &ignored);
    graphics_->Attach(loop_);
}

}  // namespace engine
