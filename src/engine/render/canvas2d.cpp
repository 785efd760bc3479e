#include "engine/render/canvas2d.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kRimPixels = 1.0f;
}  // namespace

std::uint32_t Canvas2D::PackColor(glm::vec4 c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.x) | byte(c.y) << 8 | byte(c.z) << 16 | byte(c.w) << 24;
}

void Canvas2D::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void Canvas2D::Quad(Rect2 r, glm::vec2 uv0, glm::vec2 uv1, TextureId texture, std::uint32_t color,
                    Rect2 shape, float radius, float stroke, float mode) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    const glm::vec2 c = shape.center(), half = shape.size() * 0.5f;
    if (radius > 0.0f && mode < 1.5f) {
        // The shader softens a rounded shape's rim over a pixel that reaches half a pixel past the
        // shape: the quad takes in that pixel on every side where it ends with the shape, else a
        // circle placed between pixels loses its outermost row and looks cut flat.
        const glm::vec2 uvPerPixel = (uv1 - uv0) / r.size();
        const glm::vec2 growMin{r.min.x <= shape.min.x ? kRimPixels : 0.0f,
                                r.min.y <= shape.min.y ? kRimPixels : 0.0f};
        const glm::vec2 growMax{r.max.x >= shape.max.x ? kRimPixels : 0.0f,
                                r.max.y >= shape.max.y ? kRimPixels : 0.0f};
        r = {r.min - growMin, r.max + growMax};
        uv0 -= growMin * uvPerPixel;
        uv1 += growMax * uvPerPixel;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    for (int k = 0; k < 4; ++k)
        vertices_.push_back({corners[k], uvs[k], color, corners[k] - c, half, radius, stroke, mode});
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
}

void Canvas2D::Rect(Rect2 r, glm::vec4 color, float radius) {
    Quad(r, {0, 0}, {1, 1}, kWhiteTexture, PackColor(color), r, radius, 0.0f, 0.0f);
}

void Canvas2D::Outline(Rect2 r, glm::vec4 color, float radius, float width) {
    Quad(r, {0, 0}, {1, 1}, kWhiteTexture, PackColor(color), r, radius, std::max(width, 0.5f), 0.0f);
}

void Canvas2D::Circle(glm::vec2 centre, float radius, glm::vec4 color) {
    Rect({centre - radius, centre + radius}, color, radius);
}

void Canvas2D::Ring(glm::vec2 centre, float radius, float width, glm::vec4 color) {
    Outline({centre - radius, centre + radius}, color, radius, width);
}

void Canvas2D::Image(Rect2 r, TextureId texture, glm::vec4 color, float fill, float radius) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    Rect2 shown = r;
    shown.max.x = r.min.x + r.size().x * fill;
    // The rounded outline stays the full widget's, so a partly filled bar keeps its left caps only.
    Quad(shown, {0, 0}, {fill, 1}, texture, PackColor(color), r, radius, 0.0f,
         texture == kWhiteTexture ? 0.0f : 1.0f);
}

void Canvas2D::ImagePart(Rect2 r, TextureId texture, glm::vec4 color, glm::vec2 uv0, glm::vec2 uv1,
                         float radius) {
    Quad(r, uv0, uv1, texture, PackColor(color), r, radius, 0.0f, texture == kWhiteTexture ? 0.0f : 1.0f);
}

void Canvas2D::Text(std::string_view text, Rect2 box, float pixelSize, glm::vec4 color, TextAlign align) {
    const Font* font = Font::Default();
    if (!font || text.empty() || pixelSize <= 0.0f) return;
    const float width = font->Measure(text, pixelSize);
    float x = box.min.x;
    if (align == TextAlign::Center) x = box.center().x - width * 0.5f;
    if (align == TextAlign::Right) x = box.max.x - width;
    // Centre the line's full height in the box; the baseline sits one ascent below its top.
    const float top = box.center().y - font->LineHeight(pixelSize) * 0.5f;
    glyphs_.clear();
    font->Layout(text, {std::round(x), std::round(top + font->Ascent(pixelSize))}, pixelSize, &glyphs_);
    const std::uint32_t packed = PackColor(color);
    for (const GlyphQuad& g : glyphs_) {
        Rect2 q{g.min, g.max};
        Quad(q, g.uvMin, g.uvMax, kFontTexture, packed, q, 0.0f, 0.0f, 2.0f);
    }
}

}  // namespace engine
