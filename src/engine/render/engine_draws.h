#pragma once
// Gathers what the engine's other modules show into a frame's draw list: mesh renderers, particles,
// explosion fragments, health bars, the UI canvases and (when asked) the navigation debug view.
#include "engine/render/draw_list.h"

namespace engine {

struct EngineDrawScratch;

class EngineDraws {
  public:
    EngineDraws();
    ~EngineDraws();
    void Collect(DrawList& list, bool debugNav);

  private:
    std::unique_ptr<EngineDrawScratch> scratch_;
};

}  // namespace engine
