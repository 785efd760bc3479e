/*
 * Drives a folder watcher with made-up times in seconds, so the half-second limit between looks is
 * tested without sleeping. Each test fills a temporary folder before the watcher is built, changes
 * what is in it, then polls with rising times. After a poll that returns true, the changed paths
 * can be read from the watcher, relative to its folder.
 */
#include "engine/platform/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(FolderWatch, SeesFilesWrittenAddedAndRemovedBelowTheFolderAtMostTwiceASecond) {
    testing_support::TempFolder temp;
    const fs::path root = temp.path();
    Write(root / "scenes/lvl3.json", "{}");
    Write(root / "config.json", "{}");
    FolderWatch watch(root);
    EXPECT_FALSE(watch.Poll(1.0)) << "what is there at the start is no change";

    Write(root / "scenes/lvl3.json", "{\"objects\": []}");
    EXPECT_FALSE(watch.Poll(1.2)) << "half a second has not passed since the last look";
    ASSERT_TRUE(watch.Poll(1.5));
    EXPECT_EQ(watch.changed(), std::vector<std::string>{"scenes/lvl3.json"});
    EXPECT_FALSE(watch.Poll(2.0)) << "a change is told once";

    Write(root / "templates/new.json", "{}");
    fs::remove(root / "config.json");
    ASSERT_TRUE(watch.Poll(2.5));
    // Paths come sorted, not in the order of the changes, and a removed file is listed like a new
    // one.
    EXPECT_EQ(watch.changed(), (std::vector<std::string>{"config.json", "templates/new.json"}));
}

TEST(FolderWatch, AFolderThatGoesIsAChangeAndNoError) {
    testing_support::TempFolder temp;
    Write(fs::path(temp.path()) / "content/a.json", "{}");
    FolderWatch watch(fs::path(temp.path()) / "content");
    fs::remove_all(fs::path(temp.path()) / "content");
    EXPECT_TRUE(watch.Poll(1.0));
    EXPECT_FALSE(watch.Poll(2.0));
}

}  // namespace
}  // namespace engine
