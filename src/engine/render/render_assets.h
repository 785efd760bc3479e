#pragma once
// The renderer's data in the content folder: materials.json (the materials scene files name) and
// ui/ (HUD images). Load before any scene or template is read; a missing materials.json is no error.
#include <filesystem>
#include <string>

namespace engine {

bool LoadRenderAssets(const std::filesystem::path& contentDir, std::string* error);

}  // namespace engine
