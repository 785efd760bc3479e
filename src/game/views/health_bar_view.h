#pragma once
// The health bar above a character: an engine world bar (it faces `cameraTransform`, or the main
// camera when that is empty, after all updates) whose fill the damage system sets.
#include "engine/ui/health_bar.h"

namespace client {

class HealthBarView : public engine::HealthBar {
  public:
    void SetAmount(float v);
};

}  // namespace client
