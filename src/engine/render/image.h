#pragma once
// RGBA8 images on the CPU: PNG files in (HUD sprites from content/ui/) and out (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// False with a message naming the file and the reason when it cannot be read as an image.
bool LoadImageFile(const std::string& path, PixelImage* out, std::string* error);
bool WritePng(const std::string& path, const PixelImage& image, std::string* error);

}  // namespace engine
