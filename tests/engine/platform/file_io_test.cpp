// Whole-file reads with a limit, and writes that replace a file only once the new content is
// complete on the disk.
#include "engine/platform/file_io.h"

#include <gtest/gtest.h>

#include <system_error>

#include "support/temp_folder.h"

namespace {

using engine::FileRead;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

TEST(FileIo, AtomicWriteReplacesALongerFileWholly) {
    TempFolder dir;
    const std::string path = dir.path() + "/f";
    // The old file is 100 bytes and the new one 3, so writing over it without truncating would
    // leave 97 stale bytes behind.
    WriteBytes(path, std::vector<std::uint8_t>(100, 0xAA));
    const std::vector<std::uint8_t> shorter{1, 2, 3};
    engine::WriteFileAtomically(path, shorter);
    EXPECT_EQ(ReadBytes(path), shorter);
    // The new content goes through a ".tmp" file beside the target, which must be gone once the
    // write succeeds.
    EXPECT_FALSE(engine::PathExists(path + ".tmp"));
}

TEST(FileIo, AtomicWriteIntoAMissingFolderThrowsNamingThePath) {
    TempFolder dir;
    const std::string path = dir.path() + "/no/such/f";
    try {
        engine::WriteFileAtomically(path, std::vector<std::uint8_t>{1});
        // Without this, a write that threw nothing would pass the test.
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        // The name reported is that of the temporary file, the one that could not be written, and
        // it contains the target's path.
        EXPECT_NE(std::string(e.what()).find(path + ".tmp"), std::string::npos) << e.what();
    }
}

TEST(FileIo, ReadReportsMissingTooLargeAndNotAFile) {
    TempFolder dir;
    const std::string path = dir.path() + "/f";
    EXPECT_EQ(engine::ReadFile(path, 10).status, FileRead::Status::Missing);

    // The limit is inclusive: 11 bytes are too large for a limit of 10 but are read whole with a
    // limit of 11.
    WriteBytes(path, std::vector<std::uint8_t>(11, 7));
    FileRead big = engine::ReadFile(path, 10);
    EXPECT_EQ(big.status, FileRead::Status::TooLarge);
    EXPECT_NE(big.error.find("11 bytes"), std::string::npos) << big.error;
    // A file over the limit yields no partial content.
    EXPECT_TRUE(big.bytes.empty());

    FileRead ok = engine::ReadFile(path, 11);
    EXPECT_EQ(ok.status, FileRead::Status::Ok);
    EXPECT_EQ(ok.bytes.size(), 11u);

    // A folder exists, so it must be told apart from Missing and reported as Failed.
    FileRead folder = engine::ReadFile(dir.path(), 10);
    EXPECT_EQ(folder.status, FileRead::Status::Failed);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos) << folder.error;
}

TEST(FileIo, MoveReplacesTheTargetAndRemoveToleratesMissing) {
    TempFolder dir;
    WriteBytes(dir.path() + "/a", {1});
    // Longer than the source, so leftovers of the old target would show in the comparison below.
    WriteBytes(dir.path() + "/b", {2, 2});
    engine::MovePath(dir.path() + "/a", dir.path() + "/b");
    EXPECT_FALSE(engine::PathExists(dir.path() + "/a"));
    EXPECT_EQ(ReadBytes(dir.path() + "/b"), std::vector<std::uint8_t>{1});

    engine::CreateFolders(dir.path() + "/x/y");
    // The folder still holds y, so the removal has to be recursive.
    engine::RemovePath(dir.path() + "/x");
    EXPECT_FALSE(engine::PathExists(dir.path() + "/x"));
    EXPECT_NO_THROW(engine::RemovePath(dir.path() + "/x"));
}

}  // namespace
