// Replays the loader fuzzer's corpus and the game's own scenes and templates through the loader's
// rules, so that every input the fuzzer kept stays handled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/registration.h"
#include "support/content_check.h"

namespace {

TEST(ContentCorpus, EveryKeptInputIsHandled) {
    engine::Content& content = testing_support::GameContent(app::RegisterBehaviours);
    std::size_t files = 0;
    for (const char* dir : {"fuzz/corpus/content_loader", "content/scenes", "content/templates"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(ECHO_SOURCE_DIR) + "/" + dir)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(testing_support::CheckContentText(content, text), "") << entry.path();
        }
    }
    EXPECT_GT(files, 50u);
}

}  // namespace
