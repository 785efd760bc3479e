#pragma once
// The registration of the scene data and the HUD views for data files (see game_registration.h).
namespace engine {
class BehaviourRegistry;
}

namespace client {

void RegisterHudViews(engine::BehaviourRegistry& registry);

}  // namespace client
