#pragma once
// A copy of the game's content in a test's own folder with one level scene swapped for a scene of
// tests/fixtures/scenes: a run tuned to a layout keeps that layout while the game's levels change.
#include <filesystem>
#include <string>

namespace testing_support {

// Returns the copy's folder, for --content.
inline std::string ContentWithLevel(const std::filesystem::path& folder, const std::string& level,
                                    const std::string& fixture) {
    namespace fs = std::filesystem;
    const fs::path copy = folder / "content";
    fs::copy(fs::path(ECHO_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    fs::copy_file(fs::path(ECHO_SOURCE_DIR) / "tests/fixtures/scenes" / (fixture + ".json"),
                  copy / "scenes" / (level + ".json"), fs::copy_options::overwrite_existing);
    return copy.string();
}

}  // namespace testing_support
