#pragma once
// HUD images by name: "bar_fill" is content/ui/bar_fill.png. Loaded on the CPU when first named, kept
// for the run and uploaded by the GL side. A missing or broken file logs one error naming it and draws
// as plain white (tinted by the widget's colour), so a typo in a scene shows without breaking the HUD.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace engine {

using TextureId = std::uint16_t;
inline constexpr TextureId kWhiteTexture = 0;  // 1x1 white: plain and rounded shapes
inline constexpr TextureId kFontTexture = 1;   // the default font's alpha atlas

class Textures {
  public:
    // The folder that image names are found in (default: content/ui of the working folder).
    static void SetFolder(std::string folder);
    static TextureId Load(std::string_view name);
    // The CPU pixels of a loaded image; null for the white and font textures.
    static const PixelImage* Get(TextureId id);
    static std::size_t Count();
};

}  // namespace engine
