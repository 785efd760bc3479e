// SaveBin's folder and paths: "TandrelSaves" under the data folder, looked for once per run,
// forgotten by Clear.
#include "game/util/save_bin.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

using client::SaveBin;
using testing_support::TempDataFolder;

TEST(SaveBin, PathsAreTheFolderAndNameWithoutExtension) {
    TempDataFolder data;
    EXPECT_EQ(SaveBin::GetFolder(), data.path() + "/TandrelSaves");
    EXPECT_EQ(SaveBin::GetPath("gs"), data.path() + "/TandrelSaves/gs");
}

TEST(SaveBin, ChecksTheFolderOncePerRunAndAgainAfterClear) {
    TempDataFolder data;
    SaveBin::CheckFolder();
    ASSERT_TRUE(std::filesystem::is_directory(data.Saves()));
    // std::filesystem::remove deletes a folder only when it is empty and throws otherwise, so this
    // line also needs CheckFolder to have left nothing inside.
    std::filesystem::remove(data.Saves());
    SaveBin::CheckFolder();
    EXPECT_FALSE(std::filesystem::exists(data.Saves())) << "the second check is not made";
    SaveBin::Clear();
    SaveBin::CheckFolder();
    EXPECT_TRUE(std::filesystem::is_directory(data.Saves()));
}

// Both saves use the name x, so the bytes tell them apart. The first folder is still alive when
// the second takes over, and with no Clear in between the second save must still find its own
// folder made.
TEST(SaveBin, ANewDataFolderIsCheckedAfresh) {
    TempDataFolder first;
    SaveBin::SaveBytes(std::vector<std::uint8_t>{1}, "x");
    TempDataFolder second;
    SaveBin::SaveBytes(std::vector<std::uint8_t>{2}, "x");
    EXPECT_EQ(testing_support::ReadBytes(second.Saves() + "/x"), std::vector<std::uint8_t>{2});
}

}  // namespace
