#pragma once
// Every behaviour type that data files can name, the engine's and the game's, registered before
// content loads. An engine module adds its types to EngineHost::Register.
namespace engine {
class BehaviourRegistry;
}

namespace app {

void RegisterBehaviours(engine::BehaviourRegistry& registry);

}  // namespace app
