#pragma once
// The only writer of the engine's time scale: every frame it moves the scale linearly toward
// TimeService::goalTimeScale by at most speedMoveScale per real (unscaled) second and stops
// exactly at the goal. Other systems change the goal. Each level scene starts with goal and speed
// at 1, so a slow-down left by a failed level eases back in the next one.
#include "ecs/ecs.h"
#include "game/data/services.h"

namespace client {

class TimeSystem : public ecs::System {
  public:
    void Init() override;
    void Run() override;

    // `current` moved toward `goal` by at most `maxStep`, never past it.
    static float MoveTowards(float current, float goal, float maxStep);

  private:
    ecs::Inject<TimeService> _time{this};
};

}  // namespace client
