/*
 * Gives a test its own directory on disk and moves raw bytes in and out of files. The directory
 * lives exactly as long as the object that made it, so paths taken from it must not be used after
 * that object's scope ends.
 */
#pragma once
// Test helpers: a fresh folder removed at the end, optionally made the data folder, and
// whole-file reads and writes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/data_folder.h"

namespace testing_support {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "echo-army-test-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
        // ADD_FAILURE is used because a constructor cannot hold the returning FAIL.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing from the destructor;
        // the result is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A temporary folder that is the data folder while it lives.
class TempDataFolder : public TempFolder {
  public:
    TempDataFolder() { engine::DataFolder::Set(path()); }
    // Runs before the base destructor, so the data folder is reset while the directory still
    // exists.
    ~TempDataFolder() { engine::DataFolder::Reset(); }
    std::string Saves() const { return path() + "/TandrelSaves"; }
};

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Fixture(const std::string& name) {
    return std::string(ECHO_SOURCE_DIR) + "/tests/fixtures/" + name;
}

}  // namespace testing_support
