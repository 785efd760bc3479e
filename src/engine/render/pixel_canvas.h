#pragma once
// 2D drawing on the CPU into an RGBA image, for pictures made without a window or a GPU (level maps,
// charts). Pixel coordinates with the origin at the top left and y down; every call blends its
// colour over what is there, so later calls draw on top. Shape edges are anti-aliased by coverage
// sampled four times a pixel; text uses the UI font (Font::Default()).
//
//   PixelCanvas canvas(512, 512, {1, 1, 1, 1});
//   canvas.Polygon({{10, 10}, {100, 10}, {50, 90}}, {0.2f, 0.5f, 0.2f, 1});
//   canvas.Text("Level 3", {12, 500}, 14, {0, 0, 0, 1});
//   WritePng("map.png", canvas.image(), &error);
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"

namespace engine {

class PixelCanvas {
  public:
    PixelCanvas(int width, int height, glm::vec4 background);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const PixelImage& image() const { return image_; }

    // A filled polygon (any winding, even-odd rule for crossings).
    void Polygon(std::span<const glm::vec2> points, glm::vec4 color);
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void Circle(glm::vec2 centre, float radius, glm::vec4 color);
    void Ring(glm::vec2 centre, float radius, float width, glm::vec4 color);
    void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    // One line of text whose baseline starts at `origin`; `pixelSize` is the em height. Nothing is
    // drawn when the system has no UI font.
    void Text(std::string_view text, glm::vec2 origin, float pixelSize, glm::vec4 color);
    // The width the same text takes (0 without a font).
    static float TextWidth(std::string_view text, float pixelSize);
    // The text broken at spaces into lines no wider than `width`, the lines after the first starting
    // with `indent`; the text as one line without a font.
    static std::vector<std::string> WrapText(std::string_view text, float width, float pixelSize,
                                             std::string_view indent = "");

  private:
    void Blend(int x, int y, glm::vec4 color, float coverage);
    // Fills the pixels for which `inside` holds at the sample points, within the box.
    template <class Inside>
    void Cover(glm::vec2 min, glm::vec2 max, glm::vec4 color, Inside inside);

    PixelImage image_;
};

}  // namespace engine
