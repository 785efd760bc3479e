/*
 * Starts a batch of commands as child processes and gathers their exit codes. RunChildren fills
 * the free places through Start, then blocks in waitpid until a child ends and frees one. A map
 * from pid to command index ties each ended child to its result, so finishing order does not
 * matter.
 */
#include "engine/platform/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

extern char** environ;

namespace engine {
namespace {

pid_t Start(const ChildCommand& c) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = c.log.empty() ? "/dev/null" : c.log;
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added: stdout already leads to the log when it is copied, so
    // both streams share one file offset.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = c.args.empty() ? -1 : posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? pid : -1;
}

}  // namespace

std::vector<int> RunChildren(const std::vector<ChildCommand>& commands, int parallel) {
    // Starting at -1 covers commands that never start.
    std::vector<int> statuses(commands.size(), -1);
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    parallel = std::max(parallel, 1);
    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && static_cast<int>(running.size()) < parallel) {
            const pid_t pid = Start(commands[next]);
            if (pid > 0) running[pid] = next;
            ++next;
        }
        // Failed starts take no place, so empty here means the commands ran out, and the outer
        // condition ends the loop.
        if (running.empty()) continue;
        int raw = 0;
        const pid_t done = waitpid(-1, &raw, 0);
        if (done < 0) break;  // no children left to wait for
        auto it = running.find(done);
        if (it == running.end()) continue;
        // An exit code of 3 gives 3; death by a signal gives -1.
        statuses[it->second] = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        running.erase(it);
    }
    return statuses;
}

std::string OwnExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace engine
