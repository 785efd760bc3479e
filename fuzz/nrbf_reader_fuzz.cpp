// Fuzzes the save-file reader and the decoding of the game's saves from what it reads.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "support/nrbf_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!testing_support::CheckSaveBytes(std::span(data, size)).empty()) std::abort();
    return 0;
}
