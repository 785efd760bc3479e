/*
 * Turns a draw list, a camera and an environment into what the GL passes read: instance batches,
 * the camera and light matrices, and a 2D overlay of world bars and labels. Build recomputes all
 * of it for each frame, and the matrices come first because the overlay projects its world points
 * with them. DrawCalls reads the state Build left, so it needs the same list after Build.
 */
#include "engine/render/frame_builder.h"

#include <algorithm>

namespace engine {

// The view comes from the camera argument; list.camera is not read here.
void FrameBuilder::Build(const DrawList& list, const CameraView& camera, const Environment& env,
                         glm::ivec2 viewport) {
    batcher_.Build(list.items);
    // A viewport of zero height falls back to a square aspect instead of dividing by zero.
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
        // The bar is a quad in the world; drawn as the screen rectangle it covers, with round caps.
        glm::vec2 centre, right, top;
        // Half extents: the projected points are the bar's centre, the middle of its right edge
        // and the middle of its top edge.
        const glm::vec3 xAxis = bar.rotation * glm::vec3(bar.size.x * 0.5f, 0.0f, 0.0f);
        const glm::vec3 yAxis = bar.rotation * glm::vec3(0.0f, bar.size.y * 0.5f, 0.0f);
        if (!WorldToScreen(viewProjection_, bar.position, vp, &centre) ||
            !WorldToScreen(viewProjection_, bar.position + xAxis, vp, &right) ||
            !WorldToScreen(viewProjection_, bar.position + yAxis, vp, &top))
            continue;
        // Distances on screen become the half size, at least 1.5 pixels high so a far bar stays
        // visible. With centre (100, 50), right (140, 50) and top (100, 47), half is (40, 3) and
        // the rectangle runs from (60, 47) to (140, 53).
        const glm::vec2 half(glm::length(right - centre), std::max(glm::length(top - centre), 1.5f));
        const Rect2 r{glm::round(centre - half), glm::round(centre + half)};
        if (r.max.x < 0 || r.max.y < 0 || r.min.x > vp.x || r.min.y > vp.y) continue;
        const float radius = half.y;
        overlay_.Rect(r, bar.backColor, radius);
        // The fill sits one pixel inside the back so the bar keeps a dark rim.
        const Rect2 inner{r.min + 1.0f, r.max - 1.0f};
        overlay_.Image(inner, kWhiteTexture, bar.fillColor, bar.fill, std::max(radius - 1.0f, 0.0f));
    }
    // The text is 4.5% of the smaller side: 1080 gives 48.6 pixels, while 320 gives 14.4 and is
    // raised to 16.
    const float textPixels = std::clamp(std::min(vp.x, vp.y) * 0.045f, 16.0f, 60.0f);
    for (const WorldText& t : list.texts) {
        glm::vec2 at;
        if (!WorldToScreen(viewProjection_, t.position, vp, &at)) continue;
        const float px = textPixels * t.scale;
        // The box serves to centre the text and to skip labels off screen; Text does not clip to
        // it, so a longer label spills evenly on both sides.
        const Rect2 box{at - glm::vec2(px * 3, px * 0.6f), at + glm::vec2(px * 3, px * 0.6f)};
        if (box.max.x < 0 || box.max.y < 0 || box.min.x > vp.x || box.min.y > vp.y) continue;
        // A dark copy under it keeps it readable on sand and on sky alike.
        const float shadow = std::max(px * 0.07f, 1.5f);
        overlay_.Text(t.text, {box.min + shadow, box.max + shadow}, px, {0, 0, 0, 0.75f * t.color.w},
                      TextAlign::Center);
        overlay_.Text(t.text, box, px, t.color, TextAlign::Center);
    }
}

// Counts from the last Build; shadow batches count only while shadows are on, and particles and
// lines cost one call each however many there are.
int FrameBuilder::DrawCalls(const DrawList& list) const {
    int calls = static_cast<int>(batcher_.batches().size());
    if (shadows_) calls += static_cast<int>(batcher_.shadowBatches().size());
    if (!list.billboards.empty()) ++calls;
    if (!list.lines.empty()) ++calls;
    calls +=
        static_cast<int>(overlay_.batches().size() + list.ui.batches().size() + list.hud.batches().size());
    return calls;
}

}  // namespace engine
