#pragma once
// Counts every TimerCmd down by the scaled frame delta and removes it when it runs out. A system
// that waits for a countdown filters on its own marker with TimerCmd excluded.
#include "ecs/ecs.h"
#include "game/data/components.h"

namespace client {

class TimerCmdSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<TimerCmd>> _timerFilter{this};
};

}  // namespace client
