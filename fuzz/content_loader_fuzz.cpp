// Fuzzes the scene and template loader with the game's behaviour types and content, and the
// game's load checks on whatever it builds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/registration.h"
#include "engine/core/log.h"
#include "support/content_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Content& content = []() -> engine::Content& {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // a million lines say nothing
        return testing_support::GameContent(app::RegisterBehaviours);
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!testing_support::CheckContentText(content, text).empty()) std::abort();
    return 0;
}
