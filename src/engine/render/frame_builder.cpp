#include "engine/render/frame_builder.h"

#include <algorithm>

#include "engine/render/ui_painter.h"

namespace engine {

void FrameBuilder::Build(const DrawList& list, const CameraView& camera, const Environment& env,
                         glm::ivec2 viewport, float uiScale) {
    batcher_.Build(list.items);
    const float aspect =
        viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 1.0f;
    view_ = camera.View();
    projection_ = camera.Projection(aspect);
    viewProjection_ = projection_ * view_;
    shadows_ = env.shadowStrength > 0.0f;
    lightViewProjection_ = ShadowMatrix(camera, env, kShadowMapSize);

    overlay_.Clear();
    const glm::vec2 vp(viewport);
    for (const WorldBar& bar : list.bars) {
        glm::vec2 centre;
        if (!WorldToScreen(viewProjection_, bar.position, vp, &centre)) continue;
        const glm::vec2 half = bar.size * uiScale * 0.5f;
        const Rect2 r{glm::round(centre - half), glm::round(centre + half)};
        if (r.max.x < 0 || r.max.y < 0 || r.min.x > vp.x || r.min.y > vp.y) continue;
        const float radius = half.y;
        overlay_.Rect(r, bar.backColor, radius);
        const float fill = std::clamp(bar.fill, 0.0f, 1.0f);
        // The fill sits one pixel inside the back so the bar keeps a dark rim.
        const Rect2 inner{r.min + 1.0f, r.max - 1.0f};
        overlay_.Image(inner, kWhiteTexture, bar.fillColor, fill, std::max(radius - 1.0f, 0.0f));
    }
    PaintUi(list.ui, vp, &overlay_);
}

int FrameBuilder::DrawCalls(const DrawList& list) const {
    int calls = static_cast<int>(batcher_.batches().size());
    if (shadows_) calls += static_cast<int>(batcher_.shadowBatches().size());
    if (!list.billboards.empty()) ++calls;
    if (!list.lines.empty()) ++calls;
    calls += static_cast<int>(overlay_.batches().size() + list.hud.batches().size());
    return calls;
}

}  // namespace engine
