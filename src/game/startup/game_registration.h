#pragma once
// Makes the game's views and startup components known to data files, and the animation events
// and state behaviours known to the animator. Call once before content loads.
namespace engine {
class BehaviourRegistry;
}

namespace client {

void RegisterGame(engine::BehaviourRegistry& registry);

}  // namespace client
