#pragma once
// Dying bodies smash props: ten times a second, every explosion trigger (a body falling or playing
// its death) bursts the explodable props (layer 13) within reach and moves them to layer 12, so
// that each prop bursts once.
#include <array>

#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class TriggerExplodeSystem : public ecs::System {
  public:
    static constexpr float kPeriod = 0.1f;  // seconds between two searches
    static constexpr float kReach = 1.2f;
    static constexpr int kExplodableLayer = 13;
    static constexpr int kExplodedLayer = 12;

    void Run() override;

  private:
    ecs::Filter<ecs::Inc<TriggerExplode>> _fitler{this};
    ecs::Inject<SceneData> _sceneData{this};
    std::array<engine::Collider*, 4> colliders{};  // colliders found per trigger; more are left out
    float timeUpdate = 0;
};

}  // namespace client
