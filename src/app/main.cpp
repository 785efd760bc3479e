// Echo Army: the executable. Parses the command line and runs the game.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/bake_nav_command.h"
#include "app/options.h"
#include "app/playtest_command.h"
#include "app/preview_command.h"
#include "app/replay_command.h"
#include "app/run.h"
#include "app/save_command.h"
#include "app/sounds_command.h"
#include "app/stop_request.h"
#include "app/validate_command.h"

namespace {
// The libraries' and our own static constructors take several milliseconds before main; a stop
// that comes in them must end the run like any other, not kill it with nothing written. The
// program's pre-init functions run before all of those.
void InstallStopSignalsFirst(int, char**, char**) {
    app::InstallStopSignals();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const kInstallStopSignalsFirst)(int, char**, char**) =
    InstallStopSignalsFirst;
}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with an error the save code reports, instead of the
    // signal ending the process silently.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The commands that are not a run (a play or a replay) end on a stop at once, as any tool does.
    if (!args.empty() && !args[0].starts_with("-") && args[0] != "replay") app::LeaveStopSignalsToTheSystem();
    if (!args.empty() && args[0] == "save") return app::RunSaveCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "sounds") return app::RunSoundsCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "replay") return app::RunReplayCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "bake-nav")
        return app::RunBakeNavCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "playtest")
        return app::RunPlaytestCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "preview")
        return app::RunPreviewCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "validate")
        return app::RunValidateCommand({args.begin() + 1, args.end()});
    app::Options options;
    std::string error;
    if (!app::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "echo-army: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", app::VersionLine().c_str());
        return 0;
    }
    return app::Run(options);
}
