#include "engine/platform/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The owner's line, "PID WHO", as the program that finds the folder taken reads it. An owner that
// took the lock a moment ago may not have written it yet: the file is then empty, or still holds
// the line of an owner that has ended. Both pass in microseconds, so look again a few times.
std::string DescribeHolder(int fd) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt) ::usleep(5000);
        char buf[256];
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        std::string line(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (auto end = line.find('\n'); end != std::string::npos) line.resize(end);
        const auto space = line.find(' ');
        const int pid = std::atoi(line.substr(0, space).c_str());
        if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)) continue;
        if (space == std::string::npos) return "pid " + std::to_string(pid);
        return "pid " + std::to_string(pid) + ", " + line.substr(space + 1);
    }
    return "a process that has not said who it is";
}

}  // namespace

FolderLock::Attempt FolderLock::Take(const std::string& folder, std::string_view whoWeAre) {
    Attempt out;
    const std::string path = folder + "/" + std::string(kFileName);
    // Never truncated on open: the owner's line is what a second program reads.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        out.error = "cannot open " + path + ": " + std::strerror(errno);
        return out;
    }
    // flock, not fcntl: a lock of the open file, not of the process, so that no other descriptor of
    // the same file closed elsewhere in the program lets it go.
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        if (errno == EWOULDBLOCK)
            out.holder = DescribeHolder(fd);
        else
            out.error = "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return out;
    }
    const std::string line = std::to_string(::getpid()) + " " + std::string(whoWeAre) + "\n";
    // Who we are is only a courtesy to the next program: a failure here does not cost the lock.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, line.data(), line.size(), 0) < 0) {
    }
    out.lock.reset(new FolderLock(fd));
    return out;
}

FolderLock::~FolderLock() {
    ::close(fd_);
}

}  // namespace engine
