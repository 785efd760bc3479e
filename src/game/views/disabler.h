#pragma once
// Switches its scene object off `lifeTime` seconds after each activation; Activate() turns it back
// on, or, while it is on, restarts its full visible time (a flash, a popup, a marker).
#include "engine/scene/behaviour.h"

namespace client::Tandrel {

class Disabler : public engine::Behaviour {
  public:
    float lifeTime = 1;  // seconds

    void Activate();
    void Disable();

  protected:
    void OnEnable() override;

  private:
    void ScheduleDisable();
};

}  // namespace client::Tandrel
