#include "app/registration.h"

#include "engine/host/engine_host.h"
#include "engine/scene/behaviour_registry.h"
#include "game/startup/game_registration.h"

namespace app {

void RegisterBehaviours(engine::BehaviourRegistry& registry) {
    // Registering twice is harmless (a type's fields start afresh), so tests may call this freely.
    engine::EngineHost::Register(registry);
    client::RegisterGame(registry);
}

}  // namespace app
