#pragma once
// Charges the hero's super blow: one point per enemy death (the hero's own blow kills raise no
// event), shown on the HUD button's bar; the button unlocks and the blow is offered when the charge
// is full. A clear order from the hero's control empties it again.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace client {

class PlayerSuperBlowFillSystem : public ecs::System {
  public:
    void Run() override;

  private:
    void Show(float fill, bool unlocked) const;

    ecs::Filter<ecs::Inc<PlayerSuperBlowClearPointsCmd>> _clearPointsFilter{this};
    ecs::Filter<ecs::Inc<EnemyDieEvent>> _enemyDieFilter{this};
    ecs::Inject<WorldStats> _stats{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<CanvasView> _canvas{this};
};

}  // namespace client
