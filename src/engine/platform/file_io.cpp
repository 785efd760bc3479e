/*
 * Reads and replaces whole files through POSIX calls, with a few folder operations beside them.
 * ReadFile reports trouble in its result, while the writing, moving, creating and removing
 * functions throw through std::system_error. A save passes through WriteAll, fsync, close, rename
 * and SyncFolder in that order, and Fd closes the descriptor on early exits.
 */
#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

[[noreturn]] void ThrowErrno(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

// Closes on scope exit; Close() reports the error that a plain close would drop.
class Fd {
  public:
    // Takes ownership of the descriptor; a negative one from a failed open is allowed and never
    // closed.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Close() {
        int rc = ::close(fd_);
        // Cleared even when close fails, so the destructor cannot close a number that has since
        // been reused.
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// One write may take fewer bytes than asked: if 6 of 10 go out, the next call starts at offset 6
// with 4 left.
void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno, "writing " + path);
        // A write of zero bytes sets no errno and could repeat forever, so it becomes an I/O
        // error.
        if (n == 0) ThrowErrno(EIO, "writing " + path);
        done += static_cast<std::size_t>(n);
    }
}

// "a/b.dat" gives "a", "b.dat" gives "." and "/b.dat" gives "/".
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the file's content
// is on the disk by then, so that is not worth failing the save for.
void SyncFolder(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // In the browser the files live in memory; the page copies them to its lasting storage
    // (IndexedDB) and says on screen when it cannot.
    (void)folder;
    EM_ASM({
        if (Module.persistFiles) Module.persistFiles();
    });
#else
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

}  // namespace

FileRead ReadFile(const std::string& path, std::size_t maxBytes) {
    FileRead out;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // A fresh FileRead already says Missing, so absence carries no error text.
        if (errno == ENOENT) return out;
        out.status = FileRead::Status::Failed;
        out.error = "cannot open " + path + ": " + std::strerror(errno);
        return out;
    }
    // Assumed until the end, so the early returns below need only fill in the error.
    out.status = FileRead::Status::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.error = "cannot stat " + path + ": " + std::strerror(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = path + " is not a regular file";
        return out;
    }
    // Checked before the buffer is allocated. The limit is inclusive: with 100 allowed, 100 bytes
    // pass and 101 do not.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        out.status = FileRead::Status::TooLarge;
        out.error = path + " holds " + std::to_string(st.st_size) + " bytes, more than the limit of " +
                    std::to_string(maxBytes);
        return out;
    }
    out.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.bytes.size()) {
        ssize_t n = ::read(fd.get(), out.bytes.data() + done, out.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = "cannot read " + path + ": " + std::strerror(errno);
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;  // shrank while we read: take what is there
        done += static_cast<std::size_t>(n);
    }
    // Drops the unread tail: 100 bytes measured but 60 read gives 60 bytes and Ok.
    out.bytes.resize(done);
    out.status = FileRead::Status::Ok;
    return out;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // stat follows links, so a link such as /dev/stdout is judged by what it leads to. A path that
    // does not exist yet takes the temporary-file route.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (fd.get() < 0) ThrowErrno(errno, "opening " + path);
        WriteAll(fd.get(), bytes, path);
        if (fd.Close() != 0) ThrowErrno(errno, "closing " + path);
        return;
    }
    const std::string tmp = path + ".tmp";
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) ThrowErrno(errno, "creating " + tmp);
    try {
        WriteAll(fd.get(), bytes, tmp);
        // Must come before the rename, or a crash could leave the new name on content that never
        // reached the disk.
        if (::fsync(fd.get()) != 0) ThrowErrno(errno, "flushing " + tmp);
        if (fd.Close() != 0) ThrowErrno(errno, "closing " + tmp);
        if (::rename(tmp.c_str(), path.c_str()) != 0) ThrowErrno(errno, "renaming " + tmp + " to " + path);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    // Outside the try block, since after the rename no temporary file is left to remove.
    SyncFolder(FolderOf(path));
}

// lstat looks at a link itself, so a dangling link counts as present.
bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// rename works only within one file system; across two it fails and this throws.
void MovePath(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno, "moving " + from + " to " + to);
}

void CreateFolders(const std::string& path) {
    std::error_code ec;
    // A folder that is already there sets no error.
    std::filesystem::create_directories(path, ec);
    if (ec) throw std::system_error(ec, "creating folder " + path);
}

void RemovePath(const std::string& path) {
    std::error_code ec;
    // Symbolic links are removed themselves, not followed into their targets.
    std::filesystem::remove_all(path, ec);
    if (ec) throw std::system_error(ec, "removing " + path);
}

}  // namespace engine
