// --watch: a run that plays a level reloads it when a content file changes and passes the load
// checks, and keeps the scene it plays when the change fails them. Headless, in real time: the
// run plays until it is stopped, and its report lists every level scene that ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunCommand;
using testing_support::RunGame;

struct Case {
    const char* what;
    const char* edit;  // a shell command run in the content folder while the level plays
    bool reloads;      // a reload starts another entry of lvl3 in the report
    const char* said;
};

TEST(WatchRun, AChangedContentFileReloadsTheLevelOrShowsWhyNot) {
    const Case cases[] = {
        {"a change that passes the checks", "echo ' ' >> scenes/lvl3.json", true, "scene \"lvl3\" reloaded"},
        {"a broken scene file", "echo '{' > scenes/lvl3.json", false, "scene \"lvl3\" fails its checks"},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder temp;
        const fs::path content = fs::path(temp.path()) / "content", data = fs::path(temp.path()) / "data";
        fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        std::ofstream(fs::path(temp.path()) / "none.json") << R"({"events": []})";
        ASSERT_EQ(RunGame("save set --level 3 --seq 0,1,2,3,4,5,6,7 --data-dir " + data.string()).status, 0);
        const std::vector<std::uint8_t> save = testing_support::ReadBytes((data / "TandrelSaves" / "gs").string());
        const std::string report = temp.path() + "/r.json";
        const std::string game = std::string(ECHO_BINARY_DIR) + "/src/echo-army --headless --watch --scene lvl3" +
                                 " --input " + temp.path() + "/none.json --content " + content.string() +
                                 " --data-dir " + data.string() + " --report " + report;
        // Edited twice, in case the first edit comes before the run has started to watch.
        const std::string edit = "cd " + content.string() + " && " + c.edit;
        // Generous times: a sanitizer build on a busy machine takes seconds to load the level.
        const auto r = RunCommand("( (sleep 4; " + edit + "; sleep 3; " + edit +
                                  ") & timeout --preserve-status -s TERM 12 " + game + "; s=$?; wait; exit $s )");
        EXPECT_EQ(r.status, 143) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.what << ": " << r.output;
        ASSERT_TRUE(fs::exists(report)) << c.what << ": " << r.output;
        const nlohmann::json levels = nlohmann::json::parse(std::ifstream(report))["levels"];
        if (c.reloads)
            EXPECT_GE(levels.size(), 2u) << c.what << ": " << levels.dump();
        else
            EXPECT_EQ(levels.size(), 1u) << c.what << ": " << levels.dump();
        for (const auto& level : levels) EXPECT_EQ(level["scene"], "lvl3") << c.what;
        EXPECT_EQ(testing_support::ReadBytes((data / "TandrelSaves" / "gs").string()), save) << "the save is untouched";
    }
}

}  // namespace
