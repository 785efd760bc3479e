// Echo Army: the executable. Parses the command line and runs the game.
#include <csignal>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#include "engine/core/input.h"
#include "engine/ui/ui_module.h"

#ifdef __EMSCRIPTEN__
// window.echoArmy.report() of the page: the run's report as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* echo_army_report() {
    static std::string text;
    text = app::CurrentReport();
    return text.c_str();
}

// window.echoArmy.widget(name) of the page: "minX minY maxX maxY screenW screenH" of the named widget
// in screen pixels from the bottom left, or "" when it does not show.
extern "C" EMSCRIPTEN_KEEPALIVE const char* echo_army_widget(const char* name) {
    static char text[128];
    text[0] = 0;
    if (const auto r = engine::UiModule::WidgetRect(name)) {
        const glm::vec2 screen = engine::Input::screenSize();
        std::snprintf(text, sizeof text, "%g %g %g %g %g %g", double(r->min.x), double(r->min.y),
                      double(r->max.x), double(r->max.y), double(screen.x), double(screen.y));
    }
    return text;
}
#endif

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
#ifdef __EMSCRIPTEN__
    // The page's game: the content packed into the build, the progress in the folder the page keeps
    // in the browser's storage (an explicit flag of the page's own still wins, as it comes later).
    if (EM_ASM_INT({ return typeof window != 'undefined' ? 1 : 0; }))
        args.insert(args.begin(), {"--content", "/content", "--data-dir", "/save"});
#endif
    // The commands that are not a run (a play or a replay) end on a stop at once, as any tool does.
    if (!args.empty() && !args[0].starts_with("-") && args[0] != "replay") app::LeaveStopSignalsToTheSystem();
    if (!args.empty() && args[0] == "save") return app::RunSaveCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "sounds") return app::RunSoundsCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "replay") return app::RunReplayCommand(std::span(args).subspan(1));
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
    const int status = app::Run(options);
#ifdef __EMSCRIPTEN__
    // The page shows why, instead of a blank canvas (a game that plays returns 0 at once).
    if (status != 0) EM_ASM({ if (Module.gameFailed) Module.gameFailed($0); }, status);
#endif
    return status;
}
