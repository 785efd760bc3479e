#include "engine/core/debug_check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void FailCheck(std::string_view message) {
    // Straight to stderr: a log sink swapped in by a test would swallow the reason.
    std::fprintf(stderr, "[check failed] %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
