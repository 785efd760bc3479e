#pragma once
// Tells when a file below a folder changed (written, added, removed or renamed), by looking at the
// files' times and sizes twice a second: portable, and cheap for a content folder of a few hundred
// files. An editor that saves through a temporary file and a rename is seen the same way.
//
//   FolderWatch watch("content");
//   if (watch.Poll(Time::unscaledTime())) ReloadEverything();
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FolderWatch {
  public:
    static constexpr double kInterval = 0.5;  // seconds between two looks

    // Takes the folder's picture now: what is there at the start is no change.
    explicit FolderWatch(std::filesystem::path folder);

    // True when, at `now` (seconds, any clock that only goes forward), at least kInterval has passed
    // since the last look and the files differ from it. The files that changed are in changed().
    bool Poll(double now);
    const std::vector<std::string>& changed() const { return changed_; }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    struct FileStamp {
        std::string path;  // inside the folder
        std::int64_t time = 0;
        std::uintmax_t size = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    std::vector<FileStamp> Look() const;

    std::filesystem::path folder_;
    std::vector<FileStamp> files_;
    std::vector<std::string> changed_;
    double lastLook_ = 0;
};

}  // namespace engine
