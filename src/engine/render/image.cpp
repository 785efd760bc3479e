/*
 * Converts between image files and PixelImage through stb; both functions report failure by
 * returning false with a message, and a failed load leaves the output image untouched.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <cstring>

namespace engine {

bool LoadImageFile(const std::string& path, PixelImage* out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        *error = path + ": cannot read the image (" + stbi_failure_reason() + ")";
        return false;
    }
    out->width = w;
    out->height = h;
    out->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
    // stb trusts the dimensions it is given, so the buffer must match them exactly: 2x3 pixels
    // need 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        *error = path + ": no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        *error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

}  // namespace engine
