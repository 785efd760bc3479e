#pragma once
// Animator controllers by name, read once from <folder>/NAME.json and shared by every animator that
// plays them. The folder defaults to content/animators under the working directory.
//
//   auto hero = ControllerLibrary::Global().Get("hero");   // null (and the error logged) if broken
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/controller_loader.h"

namespace engine {

class ControllerLibrary {
  public:
    static ControllerLibrary& Global();

    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // The controller, loading it on first use. A load error is returned in `error` when given (the
    // caller reports it), else logged at error level, once per name.
    std::shared_ptr<const AnimatorController> Get(std::string_view name, std::string* error = nullptr);
    // Forgets what was loaded (tests, content reload).
    void Clear() { cache_.clear(); }

  private:
    std::filesystem::path folder_ = "content/animators";
    std::map<std::string, ControllerLoadResult, std::less<>> cache_;
};

}  // namespace engine
