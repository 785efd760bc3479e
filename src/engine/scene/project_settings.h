#pragma once
// Project settings from content/project.json:
//
//   {"layers": {"0": "Default", "12": "Exploded", "13": "Explodable", "14": "FallProxy"},
//    "executionOrder": {"InitServices": -100},
//    "fixedStep": 0.02,
//    "firstScene": "boot",
//    "physics": { ... }}
//
// "layers" may also be a list of up to 32 names ("" leaves a layer unnamed). Sections this file does
// not know (physics and the like) are kept in raw() for the modules that own them.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/layer_mask.h"
#include "engine/scene/load_error.h"

namespace engine {

class ProjectSettings {
  public:
    ProjectSettings();

    // Reads the file; a missing file leaves the defaults. False (with the problems) when it is broken.
    bool Load(const std::filesystem::path& file, LoadErrors& errors);
    // The same from text; `file` names it in messages.
    bool Parse(std::string_view text, const std::string& file, LoadErrors& errors);

    // -1 for a name no layer has. "Default" is layer 0 unless the file renames it.
    int LayerFromName(std::string_view name) const;
    const std::string& LayerName(int layer) const;
    const std::map<std::string, int>& executionOrder() const { return executionOrder_; }
    float fixedStep() const { return fixedStep_; }
    // The scene a run starts in; empty when the content has none.
    const std::string& firstScene() const { return firstScene_; }
    const nlohmann::json& raw() const { return raw_; }

  private:
    std::array<std::string, kLayerCount> layers_;
    std::map<std::string, int> executionOrder_;
    float fixedStep_ = 0.02f;
    std::string firstScene_;
    nlohmann::json raw_ = nlohmann::json::object();
};

}  // namespace engine
