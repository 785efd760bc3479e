// Replays the input-script fuzzer's corpus through the reader's rules, so that every input the
// fuzzer kept stays handled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/input_script_check.h"

namespace {

TEST(InputScriptCorpus, EveryKeptInputIsHandled) {
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ECHO_SOURCE_DIR) + "/fuzz/corpus/input_script")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(testing_support::CheckInputScriptText(text), "") << entry.path();
    }
    EXPECT_GT(files, 20u);
}

}  // namespace
