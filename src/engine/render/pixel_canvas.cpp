/*
 * Draws shapes and text into an RGBA byte image on the CPU. Polygon, Circle and Ring each give
 * Cover a bounding box and an inside test; Rect and Line first turn themselves into a polygon.
 * Cover counts the sample points that pass in each pixel and hands the share to Blend as coverage.
 * Text skips Cover and uses the font atlas as coverage instead. After the constructor has filled
 * the background, Blend is the one place that writes pixels, and it does the final clipping.
 */
#include "engine/render/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/render/font.h"

namespace engine {
namespace {

// The four sample points of a pixel, as offsets from its top left corner.
constexpr glm::vec2 kSamples[4] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

// The clamp keeps the cast in range, and adding 0.5 rounds to nearest instead of down: 0.25 gives
// 64.25, stored as 64.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Sends a ray from p towards larger x and flips the answer at each edge it crosses. For a square
// from (0, 0) to (10, 10) and p = (5, 5), only the edge at x = 10 lies to the right, so one flip
// leaves p inside.
bool InsidePolygon(std::span<const glm::vec2> points, glm::vec2 p) {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too. With no points
    // the loop body never runs.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2 a = points[i], b = points[j];
        // The two strict comparisons count a corner lying exactly at p.y for one side only, so the
        // ray does not cross it twice. They also rule out horizontal edges, which would divide by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height, glm::vec4 background) {
    // At least one pixel each way, so the buffer is never empty.
    image_.width = std::max(width, 1);
    image_.height = std::max(height, 1);
    // The cast comes first so that the product is computed in size_t and not in int.
    image_.rgba.resize(static_cast<std::size_t>(image_.width) * image_.height * 4);
    const std::uint8_t px[4] = {ToByte(background.x), ToByte(background.y), ToByte(background.z),
                                ToByte(background.w)};
    // The background is written, not blended, so its own alpha ends up in the image.
    for (std::size_t i = 0; i < image_.rgba.size(); i += 4) std::copy(px, px + 4, &image_.rgba[i]);
}

void PixelCanvas::Blend(int x, int y, glm::vec4 color, float coverage) {
    // Callers may pass pixels off the canvas; Text relies on this.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    // Coverage scales the alpha: a colour with alpha 0.5 that hits two of four samples blends at
    // 0.25.
    const float a = std::clamp(color.w * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * image_.width + x) * 4];
    for (int c = 0; c < 3; ++c) p[c] = ToByte(color[c] * a + p[c] / 255.0f * (1.0f - a));
    // Drawing never makes an opaque pixel transparent: 0.25 + 1 * 0.75 is 1 again.
    p[3] = ToByte(a + p[3] / 255.0f * (1.0f - a));
}

template <class Inside>
void PixelCanvas::Cover(glm::vec2 min, glm::vec2 max, glm::vec4 color, Inside inside) {
    // Clipping the box to the image bounds the work for huge shapes. A box wholly to the left, say
    // x from -3 to -1, gives x0 = 0 and x1 = -1, so nothing is visited.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(max.x)));
    const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (glm::vec2 s : kSamples) hits += inside(glm::vec2(static_cast<float>(x), static_cast<float>(y)) + s);
            if (hits) Blend(x, y, color, static_cast<float>(hits) / 4.0f);
        }
}

void PixelCanvas::Polygon(std::span<const glm::vec2> points, glm::vec4 color) {
    // Fewer than three points enclose no area.
    if (points.size() < 3) return;
    glm::vec2 min = points[0], max = points[0];
    for (glm::vec2 p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    Cover(min, max, color, [&](glm::vec2 p) { return InsidePolygon(points, p); });
}

void PixelCanvas::Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    // The corners go round the outline; in crossing order they would make a bow tie.
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    Polygon(corners, color);
}

void PixelCanvas::Circle(glm::vec2 centre, float radius, glm::vec4 color) {
    const float r2 = radius * radius;
    Cover(centre - radius, centre + radius, color, [&](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        return glm::dot(d, d) <= r2;
    });
}

void PixelCanvas::Ring(glm::vec2 centre, float radius, float width, glm::vec4 color) {
    // The band straddles the radius: radius 10 and width 4 fill distances 8 to 12. When the width
    // exceeds twice the radius, inner stops at 0 and the ring becomes a disc.
    const float outer = radius + width * 0.5f, inner = std::max(0.0f, radius - width * 0.5f);
    Cover(centre - outer, centre + outer, color, [&](glm::vec2 p) {
        const float d = glm::length(p - centre);
        return d <= outer && d >= inner;
    });
}

void PixelCanvas::Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // A line without length has no direction to divide by, so it becomes a dot as wide as the
    // line.
    if (length <= 0.0f) return Circle(a, width * 0.5f, color);
    // Half the width, at right angles to the line. From (0, 0) to (10, 0) with width 2, side is
    // (0, 1) and the rectangle spans y from -1 to 1, with flat ends.
    const glm::vec2 side = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
    const glm::vec2 corners[4] = {a + side, b + side, b - side, a - side};
    Polygon(corners, color);
}

void PixelCanvas::Text(std::string_view text, glm::vec2 origin, float pixelSize, glm::vec4 color) {
    const Font* font = Font::Default();
    if (!font) return;
    std::vector<GlyphQuad> quads;
    font->Layout(text, origin, pixelSize, &quads);
    const std::vector<std::uint8_t>& atlas = font->atlas();
    const int aw = font->atlasWidth(), ah = font->atlasHeight();
    for (const GlyphQuad& q : quads) {
        const glm::vec2 size = q.max - q.min;
        // An empty quad has nothing to draw and would divide by zero below.
        if (size.x <= 0 || size.y <= 0) continue;
        for (int y = static_cast<int>(std::floor(q.min.y)); y < static_cast<int>(std::ceil(q.max.y)); ++y)
            for (int x = static_cast<int>(std::floor(q.min.x)); x < static_cast<int>(std::ceil(q.max.x)); ++x) {
                // The atlas texel under the pixel's centre, linearly between its neighbours.
                const glm::vec2 t = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f - q.min) / size;
                // Pixels on the rim can have their centre outside the quad; the clamp keeps them
                // from sampling a neighbouring glyph's area.
                const glm::vec2 uv = q.uvMin + (q.uvMax - q.uvMin) * glm::clamp(t, 0.0f, 1.0f);
                // Texel centres sit at half positions, so 3.5 texels along becomes 3.0 and reads
                // texel 3 with no mixing.
                const float fx = uv.x * static_cast<float>(aw) - 0.5f, fy = uv.y * static_cast<float>(ah) - 0.5f;
                // floor and not a plain cast: -0.5 must become -1 to leave a weight of 0.5, where
                // truncation would give 0.
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                auto at = [&](int u, int v) {
                    // At the atlas border ix can be -1 and ix + 1 can be aw; both repeat the edge
                    // texel.
                    u = std::clamp(u, 0, aw - 1);
                    v = std::clamp(v, 0, ah - 1);
                    return atlas[static_cast<std::size_t>(v) * aw + u] / 255.0f;
                };
                const float wx = fx - static_cast<float>(ix), wy = fy - static_cast<float>(iy);
                const float alpha = (at(ix, iy) * (1 - wx) + at(ix + 1, iy) * wx) * (1 - wy) +
                                    (at(ix, iy + 1) * (1 - wx) + at(ix + 1, iy + 1) * wx) * wy;
                Blend(x, y, color, alpha);
            }
    }
}

std::vector<std::string> PixelCanvas::WrapText(std::string_view text, float width, float pixelSize,
                                               std::string_view indent) {
    const Font* font = Font::Default();
    if (!font) return {std::string(text)};
    return font->Wrap(text, width, pixelSize, indent);
}

float PixelCanvas::TextWidth(std::string_view text, float pixelSize) {
    const Font* font = Font::Default();
    return font ? font->Measure(text, pixelSize) : 0.0f;
}

}  // namespace engine
