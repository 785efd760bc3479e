#include "app/registration.h"

#include "engine/anim/anim_module.h"
#include "engine/camera/camera_module.h"
#include "engine/fx/fx_module.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/physics_module.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/ui/ui_module.h"
#include "game/startup/game_registration.h"

namespace app {

void RegisterBehaviours(engine::BehaviourRegistry& registry) {
    // Registering twice is harmless (a type's fields start afresh), so tests may call this freely.
    engine::UiModule::Register(registry);
    engine::CameraModule::Register(registry);
    engine::PhysicsModule::Register(registry);
    engine::NavModule::Register(registry);
    engine::AnimModule::Register(registry);
    engine::FxModule::Register(registry);
    engine::RegisterRenderBehaviours(registry);
    client::RegisterGame(registry);
}

}  // namespace app
