/*
 * Keeps loaded configurations in one process-wide map, so that repeated requests for a name get
 * the same pointer. Get loads on a miss, and the scene field codec calls it and turns a
 * ConfigError into an error on its read context. The map owns the assets: SetFolder and Clear
 * destroy them, and pointers handed out earlier dangle from then on.
 */
#include "game/data/config_library.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

namespace client {
namespace {

struct Library {
    std::filesystem::path folder = "content";
    std::map<std::string, std::unique_ptr<Config>> assets;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

void ConfigLibrary::SetFolder(std::filesystem::path folder) {
    TheLibrary().folder = std::move(folder);
    // Assets are keyed by name alone, so those of the old folder would otherwise be returned for
    // the new one.
    Clear();
}

const std::filesystem::path& ConfigLibrary::Folder() {
    return TheLibrary().folder;
}

Config* ConfigLibrary::Get(const std::string& name) {
    auto& assets = TheLibrary().assets;
    if (auto it = assets.find(name); it != assets.end()) return it->second.get();
    // The name becomes a file name: it may not reach outside the content folder.
    if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string::npos)
        throw ConfigError("\"" + name + "\" is not a configuration name (a file name in the content folder)");
    // A load that throws leaves no entry behind, so the next Get of that name reads the file
    // again.
    auto config = std::make_unique<Config>(LoadConfig((Folder() / (name + ".json")).string()));
    return assets.emplace(name, std::move(config)).first->second.get();
}

void ConfigLibrary::Clear() {
    TheLibrary().assets.clear();
}

}  // namespace client

namespace engine {

void FieldCodec<client::Config*>::Read(const nlohmann::json& v, client::Config*& out, ReadContext& ctx) {
    out = nullptr;
    if (v.is_null()) return;
    if (!v.is_string()) {
        ctx.Error("expected the name of a configuration asset, got " + DescribeJson(v));
        return;
    }
    try {
        out = client::ConfigLibrary::Get(v.get<std::string>());
    } catch (const client::ConfigError& e) {
        ctx.Error(e.what());
    }
}

}  // namespace engine
