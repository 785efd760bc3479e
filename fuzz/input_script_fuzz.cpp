// Fuzzes the reader of input scripts (--input FILE) and the playing of what it accepts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/input_script_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!testing_support::CheckInputScriptText(text).empty()) std::abort();
    return 0;
}
