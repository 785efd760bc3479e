// Echo Army: the executable. Parses the command line and runs the game.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/bake_nav_command.h"
#include "app/options.h"
#include "app/replay_command.h"
#include "app/run.h"
#include "app/save_command.h"
#include "app/sounds_command.h"
#include "app/validate_command.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with an error the save code reports, instead of the
    // signal ending the process silently.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "save") return app::RunSaveCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "sounds") return app::RunSoundsCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "replay") return app::RunReplayCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "bake-nav")
        return app::RunBakeNavCommand({args.begin() + 1, args.end()});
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
