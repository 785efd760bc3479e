/*
 * Points texture loading at the ui folder, then reads the materials file if there is one, so a
 * false result can only come from Materials::LoadFile.
 */
#include "engine/render/render_assets.h"

#include "engine/render/material.h"
#include "engine/render/internal/textures.h"

namespace engine {

bool LoadRenderAssets(const std::filesystem::path& contentDir, std::string* error) {
    Textures::SetFolder((contentDir / "ui").string());
    const std::filesystem::path materials = contentDir / "materials.json";
    std::error_code ec;
    if (!std::filesystem::exists(materials, ec)) return true;
    return Materials::LoadFile(materials.string(), error);
}

}  // namespace engine
