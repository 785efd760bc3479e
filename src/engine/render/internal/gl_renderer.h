#pragma once
// Draws a prepared frame with OpenGL 3.3: the shadow map, the lit instanced batches, particles as
// billboards, debug lines, then the overlay, the UI and the HUD on top. Needs the window's context current;
// headless runs never make one.
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/frame_builder.h"
#include "engine/render/image.h"

namespace engine {

class GlRenderer {
  public:
    // Null with the reason when the context lacks what the renderer needs (shaders fail to build).
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer();

    void Render(const FrameBuilder& frame, const DrawList& list, const Environment& env, glm::ivec2 viewport);
    // The pixels of the frame just rendered (before it is presented), top row first.
    bool ReadPixels(glm::ivec2 viewport, PixelImage* out) const;

  private:
    GlRenderer();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
