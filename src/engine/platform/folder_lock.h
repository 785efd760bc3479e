#pragma once
// One program at a time owns a folder: an advisory lock on a file in it, held while the FolderLock
// lives. The kernel drops the lock when the process ends, however it ends, so a killed owner never
// leaves the folder stuck. The owner writes its pid and a few words about itself into the file, so
// a program that finds the folder taken can say who has it.
//
//   FolderLock::Attempt a = FolderLock::Take(dir, "a headless run");
//   if (!a.lock && a.error.empty()) say("held by " + a.holder);
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FolderLock {
  public:
    static constexpr std::string_view kFileName = "game.lock";

    struct Attempt {
        std::unique_ptr<FolderLock> lock;  // set when this process owns the folder now
        std::string holder;                // when another owns it: "pid 1234, a headless run"
        std::string error;                 // when the lock file cannot be used at all
    };
    // Never blocks. `whoWeAre` is what a program that finds the folder taken is told about us.
    static Attempt Take(const std::string& folder, std::string_view whoWeAre);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
