#pragma once
// Turns each bullet order into a flying bullet: an entity with Bullet and a scene object made from
// the order's template, or the scene's default bullet when the order names none; the shot is heard.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class BulletInstantiateSystem : public ecs::System {
  public:
    static constexpr float kSpeed = 13;  // metres per second, the same for every bullet
    // Default bullets made at level load, so the first volleys make none.
    static constexpr int kBulletsAhead = 16;

    void Init() override;
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<BulletNewCmd>> _newFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    bool reportedNoTemplate_ = false;
};

}  // namespace client
