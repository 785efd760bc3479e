#pragma once
// Configuration assets by name, loaded once from the content folder ("config" is
// content/config.json) and kept for the run, so that every scene referring to one shares it.
// Scene files refer to one by name: {"type": "EcsStartup", "config": "config", ...}.
#include <filesystem>
#include <string>

#include "engine/scene/field_codec.h"
#include "game/data/config.h"

namespace client {

class ConfigLibrary {
  public:
    // The content folder; the app sets it at start (tests point it at their own files).
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
    // The asset of that name; throws ConfigError when it cannot be read.
    static Config* Get(const std::string& name);
    // Forgets loaded assets (tests).
    static void Clear();
};

}  // namespace client

namespace engine {

template <>
struct FieldCodec<client::Config*> {
    static void Read(const nlohmann::json& v, client::Config*& out, ReadContext& ctx);
};

}  // namespace engine
