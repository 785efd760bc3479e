/*
 * Bakes one font file into a glyph table and a one-byte-per-texel atlas, then measures, wraps and
 * lays out UTF-8 text from that table. Load does all the font parsing and packing; afterwards a
 * Font is only read, and text of any size scales the same baked numbers by pixelSize / bakeSize_.
 * Measure and Layout walk the text alike, through NextCodepoint and GlyphFor, so a measured width
 * matches where the pen ends up. Default keeps one shared font for the whole process.
 */
#include "engine/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// GlyphFor indexes glyphs_ by codepoint minus kFirst, so Load must bake exactly this range in
// order: 255 - 32 + 1 = 224 glyphs. kFallback has to lie inside it.
constexpr std::uint32_t kFirst = 32, kLast = 255, kFallback = '?';

const char* const kDefaultFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

}  // namespace

// *i must be below text.size() on entry, as the lead byte is read unchecked.
std::uint32_t NextCodepoint(std::string_view text, std::size_t* i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(*i);
    // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Stepping past the lead byte before any check means a broken sequence still consumes one
    // byte, so callers' loops always end.
    ++*i;
    if (extra == 0) return c;
    if (extra < 0 || *i + extra > text.size()) return 0xFFFD;
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1, the mask is 0x1F and cp starts at
    // 3; the loop then gives 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((byte(*i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (byte(*i + k) & 0x3F);
    }
    *i += extra;
    return cp;
}

// Every failure writes to *error, so error must not be null.
std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open the font file";
        return nullptr;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        *error = path + ": not a TrueType font";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<Font> font(new Font());
    font->atlasWidth_ = 1024;
    font->atlasHeight_ = 1024;
    font->atlas_.assign(static_cast<std::size_t>(font->atlasWidth_) * font->atlasHeight_, 0);

    const int count = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_packedchar> packed(count);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, font->atlas_.data(), font->atlasWidth_, font->atlasHeight_, 0, 2, nullptr)) {
        *error = path + ": cannot bake the font";
        return nullptr;
    }
    // Oversampling has to be set before the range is packed. It doubles the texels per glyph in
    // each direction, while the quads read back below stay in bake-size pixels.
    stbtt_PackSetOversampling(&pack, 2, 2);
    int ok = stbtt_PackFontRange(&pack, ttf.data(), 0, font->bakeSize_, static_cast<int>(kFirst), count,
                                 packed.data());
    // Ends the packing before ok is tested, so the context's memory is released on failure too.
    stbtt_PackEnd(&pack);
    if (!ok) {
        *error = path + ": the glyphs do not fit the atlas";
        return nullptr;
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // A positive pack size is the font's full height (ascent to descent); the metrics follow it.
    const float scale = stbtt_ScaleForPixelHeight(&info, font->bakeSize_);
    font->ascent_ = static_cast<float>(ascent) * scale;
    // stb_truetype gives the descent as a negative number below the baseline, which is why
    // LineHeight subtracts it.
    font->descent_ = static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(gap) * scale;

    for (int k = 0; k < count; ++k) {
        stbtt_aligned_quad q;
        // The pen restarts at zero for each glyph, so the stored box is relative to the pen and
        // Layout can place it anywhere.
        float x = 0, y = 0;
        stbtt_GetPackedQuad(packed.data(), font->atlasWidth_, font->atlasHeight_, k, &x, &y, &q, 0);
        font->glyphs_.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[k].xadvance});
    }
    return font;
}

// The static is initialised once, with the first path that loads. A failure is kept as well: if no
// path works, later calls return null without trying again.
const Font* Font::Default() {
    static std::unique_ptr<Font> font = [] {
        std::string error;
        for (const char* path : kDefaultFontPaths) {
            if (auto f = Load(path, &error)) return f;
        }
        return std::unique_ptr<Font>();
    }();
    return font.get();
}

Font::~Font() = default;

const Font::Glyph& Font::GlyphFor(std::uint32_t cp) const {
    if (cp < kFirst || cp > kLast) cp = kFallback;
    return glyphs_[cp - kFirst];
}

// Greedy: each word joins the current line unless that would exceed the width. The indent becomes
// part of the line, so it counts towards the width of later words. Empty text gives one empty
// line.
std::vector<std::string> Font::Wrap(std::string_view text, float width, float pixelSize,
                                    std::string_view indent) const {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    // Running up to and including text.size() handles empty text and a trailing space as a last
    // empty word; substr accepts that position.
    while (i <= text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(i, end - i);
        std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && Measure(joined, pixelSize) > width) {
            lines.push_back(std::move(line));
            line = std::string(indent) + std::string(word);
        } else {
            line = std::move(joined);
        }
        i = end + 1;
    }
    lines.push_back(std::move(line));
    return lines;
}

float Font::Measure(std::string_view text, float pixelSize) const {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) width += GlyphFor(NextCodepoint(text, &i)).advance;
    return width * pixelSize / bakeSize_;
}

void Font::Layout(std::string_view text, glm::vec2 origin, float pixelSize,
                  std::vector<GlyphQuad>* out) const {
    const float s = pixelSize / bakeSize_;
    float pen = origin.x;
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = GlyphFor(NextCodepoint(text, &i));
        // A glyph with an empty box adds no quad, but the pen still moves on by its advance.
        if (g.x1 > g.x0) {
            out->push_back({{pen + g.x0 * s, origin.y + g.y0 * s},
                            {pen + g.x1 * s, origin.y + g.y1 * s},
                            {g.u0, g.v0},
                            {g.u1, g.v1}});
        }
        pen += g.advance * s;
    }
}

}  // namespace engine
