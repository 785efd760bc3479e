#pragma once
// A TrueType font baked once into an alpha atlas (Latin-1), laid out at any pixel size by scaling.
// Text is UTF-8; characters outside the atlas show as '?'. CPU only: the GL side uploads atlas().
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GlyphQuad {
    glm::vec2 min, max;      // pixels, y down
    glm::vec2 uvMin, uvMax;  // into the atlas
};

class Font {
  public:
    // Bakes the file's glyphs; null with a message naming the file when it is not a usable font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
    // The game's UI font (DejaVu Sans from the system's fonts), loaded on first use; null when absent.
    static const Font* Default();
    ~Font();

    // Width of one line of text at a pixel size (the em height).
    float Measure(std::string_view text, float pixelSize) const;
    // Distance from the top of a line to its baseline, and the full line height, at a pixel size.
    float Ascent(float pixelSize) const { return ascent_ * pixelSize / bakeSize_; }
    float LineHeight(float pixelSize) const {
        return (ascent_ - descent_ + lineGap_) * pixelSize / bakeSize_;
    }
    // The text broken at spaces into lines no wider than `width` (a word wider than a line stays
    // whole); the lines after the first start with `indent`.
    std::vector<std::string> Wrap(std::string_view text, float width, float pixelSize,
                                  std::string_view indent = "") const;
    // Appends the quads of one line whose baseline starts at `origin`.
    void Layout(std::string_view text, glm::vec2 origin, float pixelSize, std::vector<GlyphQuad>* out) const;

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }

  private:
    Font() = default;
    struct Glyph {
        float x0, y0, x1, y1;  // box relative to the pen at bake size
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph& GlyphFor(std::uint32_t codepoint) const;

    std::vector<Glyph> glyphs_;  // codepoints kFirst..kLast
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float bakeSize_ = 48.0f, ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Decodes one UTF-8 character at text[*i] and moves *i past it; a broken sequence gives U+FFFD.
std::uint32_t NextCodepoint(std::string_view text, std::size_t* i);

}  // namespace engine
