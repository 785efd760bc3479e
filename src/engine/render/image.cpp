#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/platform/file_io.h"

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
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        *error = path + ": no image to write";
        return false;
    }
    // Encoded in memory, then written by the checked writer: stb's own file writer drops the
    // errors of its writes and of the close, so a full disk would pass for a written screenshot.
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        *error = path + ": cannot encode the PNG file";
        return false;
    }
    try {
        WriteFileAtomically(path, png);
    } catch (const std::exception& e) {
        *error = std::string("cannot write the PNG file: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
