/*
 * Keeps one load result per controller name: Get loads on a miss and later calls share the stored
 * controller, until Clear or SetFolder empties the cache.
 */
#include "engine/anim/controller_library.h"

#include "engine/anim/state_behaviour_registry.h"
#include "engine/core/log.h"

namespace engine {

ControllerLibrary& ControllerLibrary::Global() {
    static ControllerLibrary library;
    return library;
}

void ControllerLibrary::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    cache_.clear();
}

std::shared_ptr<const AnimatorController> ControllerLibrary::Get(std::string_view name, std::string* error) {
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        ControllerLoadResult r;
        if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
            name.find("..") != std::string_view::npos)
            r.error = "bad controller name \"" + std::string(name) + "\"";
        else
            r = LoadAnimatorController(folder_ / (std::string(name) + ".json"),
                                       StateBehaviourRegistry::Global());
        if (!r.ok() && !error) Log::Error("Animator| " + r.error);
        // Failures are stored too, refused names included, so a broken file is not read again, and
        // its error is handed out again, until the cache is emptied.
        it = cache_.emplace(std::string(name), std::move(r)).first;
    }
    if (error) *error = it->second.error;
    return it->second.controller;
}

}  // namespace engine
