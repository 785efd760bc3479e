#pragma once
// Files and folders as the game's saves need them: whole-file reads with a size limit, writes
// that never leave a half-written file behind, and the few folder operations around them.
// Failures throw std::system_error whose message names the path.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct FileRead {
    // TooLarge: the file was there and readable but longer than the caller allows.
    enum class Status { Ok, Missing, Failed, TooLarge };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;  // the content when Ok
    std::string error;                // what went wrong when Failed or TooLarge
};

// Reads the whole regular file at `path`; more than `maxBytes` of it is a failure.
FileRead ReadFile(const std::string& path, std::size_t maxBytes);

// Replaces the file at `path` with `bytes`: they go to `path` + ".tmp" in the same folder, are
// flushed to the disk, and the temporary file is then renamed over `path`. Until the rename,
// `path` keeps its old content, so a crash or a full disk never leaves it half-written. A `path`
// that is there but no regular file (a device such as /dev/stdout, a pipe) is written in place:
// renaming over it would replace the device with a file. Every write and the close are checked.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

bool PathExists(const std::string& path);
// Moves `from` to `to`, replacing a file already at `to`.
void MovePath(const std::string& from, const std::string& to);
// Creates the folder and any missing parents.
void CreateFolders(const std::string& path);
// Removes the file, or the folder and everything in it; nothing happens when it does not exist.
void RemovePath(const std::string& path);

}  // namespace engine
