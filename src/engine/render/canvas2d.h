#pragma once
// Screen-space 2D drawing for the HUD, in window pixels with the origin at the top left and y down.
// Every shape becomes quads whose fragment shader draws a rounded rectangle (or its outline) with a
// soft one-pixel edge, so circles, pills, bars and panels all come from the same few calls. Calls are
// drawn in order (later on top); consecutive quads of one texture share a draw call.
//
//   canvas.Rect({{10, 10}, {200, 40}}, {0, 0, 0, 0.5f}, 8);           // rounded panel
//   canvas.Image({{12, 12}, {198, 38}}, Textures::Load("bar"), white, 0.4f);  // 40% filled bar
//   canvas.Text("Level 3", {{0, 0}, {w, 60}}, 32, white, TextAlign::Center);
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_align.h"
#include "engine/render/internal/textures.h"

namespace engine {

struct Rect2 {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
};

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint32_t color;  // RGBA8, red in the low byte
    glm::vec2 local;      // position relative to the shape's centre, pixels
    glm::vec2 halfSize;   // the shape's half extent, pixels
    float radius;         // corner radius, pixels
    float stroke;         // outline width; 0 fills the shape
    float mode;           // 0 shape, 1 image (RGBA), 2 text (font alpha)
};

struct UiBatch {
    TextureId texture = kWhiteTexture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Canvas2D {
  public:
    void Clear();

    void Rect(Rect2 r, glm::vec4 color, float radius = 0.0f);
    void Outline(Rect2 r, glm::vec4 color, float radius, float width);
    void Circle(glm::vec2 centre, float radius, glm::vec4 color);
    void Ring(glm::vec2 centre, float radius, float width, glm::vec4 color);
    // An image tinted by `color`, showing its left `fill` share (0..1) horizontally, cropped, not squeezed.
    void Image(Rect2 r, TextureId texture, glm::vec4 color, float fill = 1.0f, float radius = 0.0f);
    // The part uv0..uv1 of an image (uv (0, 0) is the picture's top left) in `r`, corners rounded by
    // `radius`.
    void ImagePart(Rect2 r, TextureId texture, glm::vec4 color, glm::vec2 uv0, glm::vec2 uv1,
                   float radius = 0.0f);
    // One line of text in the box: aligned horizontally as asked, centred vertically. Uses Font::Default().
    void Text(std::string_view text, Rect2 box, float pixelSize, glm::vec4 color,
              TextAlign align = TextAlign::Left);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

    static std::uint32_t PackColor(glm::vec4 color);

  private:
    void Quad(Rect2 r, glm::vec2 uv0, glm::vec2 uv1, TextureId texture, std::uint32_t color, Rect2 shape,
              float radius, float stroke, float mode);

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
