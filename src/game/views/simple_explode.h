#pragma once
// Blows its own scene object apart with the scene's mesh explosion one second of game time after
// the scene starts (a prop that bursts on its own, for set dressing).
#include "engine/scene/behaviour.h"

namespace client {

class SimpleExplode : public engine::Behaviour {
  public:
    static constexpr float kDelay = 1;  // seconds

  protected:
    void Start() override;
};

}  // namespace client
