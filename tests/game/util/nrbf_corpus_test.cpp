// Replays the fuzzer's corpus and the save fixtures through the reader's invariants, so that
// every input the fuzzer kept stays handled.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/nrbf_check.h"
#include "support/temp_folder.h"

namespace {

TEST(NrbfCorpus, EveryKeptInputIsHandled) {
    std::size_t files = 0;
    for (const char* dir : {"fuzz/corpus/nrbf_reader", "tests/fixtures/saves"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(ECHO_SOURCE_DIR) + "/" + dir)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            EXPECT_EQ(testing_support::CheckSaveBytes(testing_support::ReadBytes(entry.path().string())), "")
                << entry.path();
        }
    }
    EXPECT_GT(files, 5u);
}

}  // namespace
