#pragma once
// Every behaviour type that data files can name, registered before content loads. Each module adds
// its own registration call in registration.cpp.
namespace engine {
class BehaviourRegistry;
}

namespace app {

void RegisterBehaviours(engine::BehaviourRegistry& registry);

}  // namespace app
