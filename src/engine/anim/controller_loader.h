#pragma once
// Reads animator controllers from JSON (content/animators/NAME.json). Every error names the file and
// the place in it ("hero.json: layers[0].transitions[2].to: no state named 'jum'") and yields no
// controller, so a broken file never half-loads.
//
// A controller may take its clips from a shared library, "clipLibrary": "figure", read from
// clips/figure.json beside the controller file; clips given inline replace library clips of the
// same name. Only clips that some state plays are kept.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"

namespace engine {

class StateBehaviourRegistry;

struct ControllerLoadResult {
    std::shared_ptr<const AnimatorController> controller;  // null on error
    std::string error;
    bool ok() const { return controller != nullptr; }
};

// `source` names the document in messages; `library` holds the clips of a "clipLibrary" (may be null).
ControllerLoadResult ParseAnimatorController(const nlohmann::json& doc, std::string_view source,
                                             const nlohmann::json* library,
                                             const StateBehaviourRegistry& behaviours);
ControllerLoadResult LoadAnimatorController(const std::filesystem::path& file,
                                            const StateBehaviourRegistry& behaviours);
// Reads every clip of a clip library file (clips/NAME.json) as a controller playing it would,
// those no state plays included; "" or the first problem, naming the file and the clip.
std::string CheckClipLibrary(const std::filesystem::path& file);

}  // namespace engine
