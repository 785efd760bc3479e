#pragma once
// Runs other programs and waits for them, a few at a time: tools that play many headless runs
// (playtest) give each its own process, so that no run's state reaches the next.
//
//   std::vector<ChildCommand> runs = {{{"/usr/bin/echo-army", "--headless", ...}, "run1.log"}, ...};
//   std::vector<int> statuses = RunChildren(runs, 4);
#include <string>
#include <vector>

namespace engine {

struct ChildCommand {
    std::vector<std::string> args;  // the program's path first
    std::string log;                // its standard output and error go here (empty: /dev/null)
};

// Each command's exit status in the same order: -1 when it could not start or did not exit by
// itself. At most `parallel` run at once.
std::vector<int> RunChildren(const std::vector<ChildCommand>& commands, int parallel);

// The running program's own file, for starting another copy of it; empty when unknown.
std::string OwnExecutable();

}  // namespace engine
