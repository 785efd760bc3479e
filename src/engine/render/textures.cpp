/*
 * Keeps the loaded images in one process-wide list where an id is an index. Load looks a name up,
 * reads its PNG on first use and remembers failures too; Get gives the pixels back by id. Entries
 * are never removed, so ids stay valid.
 */
#include "engine/render/internal/textures.h"

#include <deque>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    PixelImage image;
};

struct Library {
    std::string folder = "content/ui";
    // A deque does not move its elements when it grows at the end, so pointers returned by Get
    // survive later loads.
    std::deque<Entry> entries{{"", {}}, {"", {}}};  // the white and font slots
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

void Textures::SetFolder(std::string folder) {
    Lib().folder = std::move(folder);
}

TextureId Textures::Load(std::string_view name) {
    Library& lib = Lib();
    // Starts at 2 because the reserved slots have empty names and must not match.
    for (std::size_t i = 2; i < lib.entries.size(); ++i)
        if (lib.entries[i].name == name)
            return lib.entries[i].image.width ? static_cast<TextureId>(i) : kWhiteTexture;
    Entry e{std::string(name), {}};
    std::string error;
    if (!LoadImageFile(lib.folder + "/" + e.name + ".png", &e.image, &error)) {
        Log::Error("Render| " + error);
        // The failed image is still stored, with width 0, so later loads of this name get white
        // without reading the disk or logging again.
        e.image = {};
    }
    lib.entries.push_back(std::move(e));
    return lib.entries.back().image.width ? static_cast<TextureId>(lib.entries.size() - 1) : kWhiteTexture;
}

const PixelImage* Textures::Get(TextureId id) {
    Library& lib = Lib();
    // Null also for the two reserved slots, whose pixels are not held here.
    if (id < 2 || id >= lib.entries.size() || lib.entries[id].image.width == 0) return nullptr;
    return &lib.entries[id].image;
}

std::size_t Textures::Count() {
    return Lib().entries.size();
}

}  // namespace engine
