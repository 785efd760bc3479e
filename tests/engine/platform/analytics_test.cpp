/*
 * Drives an event log that writes one JSON object per line, and checks it by reading the file back
 * from disk. Each test works in its own wiped folder. The expected line counts include the
 * session_start line that a successful Initialise writes by itself, and an event sent before that
 * is refused.
 */
#include "engine/platform/analytics.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const char* name) {
    const fs::path dir = fs::path(ECHO_BINARY_DIR) / "test_tmp" / name;
    // Wiped but not created again, so a test that needs the folder beforehand has to make it.
    fs::remove_all(dir);
    return dir;
}

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    // parse throws on malformed JSON, so a broken line fails the test instead of being skipped. A
    // file that cannot be opened gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(Analytics, AppendsOneJsonLinePerEventAndInitialisesOnce) {
    const fs::path dir = FreshDir("analytics_lines");
    {
        Analytics a;
        ASSERT_TRUE(a.Initialise(dir / "nested"));     // makes the folder
        ASSERT_TRUE(a.Initialise(dir / "elsewhere"));  // once per process: keeps the first file
        EXPECT_TRUE(a.Event("level_start", {{"level", 3}, {"scene", "lvl2"}}));
        EXPECT_TRUE(a.Event("bad \"name\"\n", {{"text", std::string("\xff")}}));  // escaped, never broken
    }
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    const auto lines = ReadLines(dir / "nested" / Analytics::kFileName);
    // session_start plus the two events; the second Initialise adds no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["event"], "level_start");
    EXPECT_EQ(lines[1]["fields"]["level"], 3);
    EXPECT_EQ(lines[1]["session"], lines[0]["session"]);
    EXPECT_TRUE(lines[1]["time"].is_string());
    EXPECT_EQ(lines[2]["event"], "bad \"name\"\n");

    Analytics next;  // a later run appends
    ASSERT_TRUE(next.Initialise(dir / "nested"));
    // The three earlier lines plus the new session_start.
    EXPECT_EQ(ReadLines(dir / "nested" / Analytics::kFileName).size(), 4u);
}

TEST(Analytics, RefusesBadEventsAndUnwritableFoldersWithAnError) {
    LogCapture log;
    Analytics a;
    EXPECT_FALSE(a.Event("too_early"));

    const fs::path dir = FreshDir("analytics_blocked");
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";  // a file where a folder should be
    EXPECT_FALSE(a.Initialise(dir / "file" / "sub"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics| cannot open"));

    // The same object is used again: a failed Initialise must not count as the one that sticks.
    ASSERT_TRUE(a.Initialise(dir / "ok"));
    EXPECT_FALSE(a.Event("", {}));
    EXPECT_FALSE(a.Event("n", nlohmann::json::array({1})));
    // Exactly two, for the empty name and the array of fields; the early event above was captured
    // too but is not reported with this text.
    EXPECT_EQ(log.Count(LogLevel::Error, "Analytics| bad event"), 2);
    EXPECT_EQ(ReadLines(dir / "ok" / Analytics::kFileName).size(), 1u);
}

TEST(Analytics, DefaultsToThePlayersDataFolder) {
    const fs::path dir = FreshDir("analytics_data_folder");
    DataFolder::Set(dir.string());
    Analytics a;
    EXPECT_TRUE(a.Initialise());
    // Reset comes before the path is checked, so FilePath must still give the folder that was in
    // force at Initialise.
    DataFolder::Reset();
    EXPECT_EQ(a.FilePath(), dir / Analytics::kFileName);
    EXPECT_EQ(ReadLines(a.FilePath()).size(), 1u);
}

}  // namespace
}  // namespace engine
