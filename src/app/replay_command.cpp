/*
 * Turns the arguments after `replay` into the Options of an ordinary run and hands them to Run,
 * which loads the file and checks its header; wrong usage ends here with 2.
 */
#include "app/replay_command.h"

#include <cstdio>

#include "app/options.h"
#include "app/run.h"

namespace app {

int RunReplayCommand(std::span<const std::string> args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf(
            "usage: echo-army replay FILE [FLAGS]\n"
            "Plays a recording made with --record FILE (or a last-error-replay.json from the data folder)\n"
            "to the result it had: in a window, at the recorded pace times --speed N, or with --headless as\n"
            "fast as it goes (--report FILE, --trace FILE). It runs in a data folder of its own, starting\n"
            "from the level the recording started on; a recording of other content or another version is\n"
            "refused unless --force. The game's flags apply (echo-army --help).\n");
        return 0;
    }
    // The file must come before the flags: `replay --headless FILE` stops here. It also keeps
    // subspan(1) below in range.
    if (args.empty() || args[0].starts_with("--")) {
        std::fprintf(stderr, "echo-army replay: give the recording to play first (echo-army replay FILE)\n");
        return 2;
    }
    Options options;
    std::string error;
    if (!ParseOptions(args.subspan(1), options, error)) {
        std::fprintf(stderr, "echo-army replay: %s\n", error.c_str());
        return 2;
    }
    // Tested before the file goes into inputFile, since afterwards this would refuse every replay.
    if (!options.inputFile.empty() || options.autoplay) {
        std::fprintf(stderr, "echo-army replay: the recording is the input: --input and --autoplay do not apply\n");
        return 2;
    }
    options.inputFile = args[0];
    // With this set, ReadRecording refuses a script that has no recording header, which --input
    // would play.
    options.replay = true;
    return Run(options);
}

}  // namespace app
