#pragma once
// The CPU half of drawing a frame: from a draw list and a camera to batches, the instance buffer,
// matrices and the screen-space overlay (world bars). The GL renderer only uploads and issues what
// this prepared, so everything costly to get wrong is measured and tested without a GL context.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/internal/batcher.h"
#include "engine/render/camera_view.h"
#include "engine/render/canvas2d.h"
#include "engine/render/draw_list.h"

namespace engine {

inline constexpr int kShadowMapSize = 2048;

class FrameBuilder {
  public:
    void Build(const DrawList& list, const CameraView& camera, const Environment& env, glm::ivec2 viewport);

    const Batcher& batcher() const { return batcher_; }
    const Canvas2D& overlay() const { return overlay_; }
    const glm::mat4& view() const { return view_; }
    const glm::mat4& projection() const { return projection_; }
    const glm::mat4& viewProjection() const { return viewProjection_; }
    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    bool shadows() const { return shadows_; }

    // Draw calls the frame needs: shadow casters by mesh, lit batches by mesh and material, one for
    // the particles, one for debug lines, and the screen's (overlay, UI and HUD) by texture runs.
    int DrawCalls(const DrawList& list) const;

  private:
    Batcher batcher_;
    Canvas2D overlay_;
    glm::mat4 view_{1.0f}, projection_{1.0f}, viewProjection_{1.0f}, lightViewProjection_{1.0f};
    bool shadows_ = true;
};

}  // namespace engine
