// Echo Army: the executable. Parses the command line and runs the game.
#include <cstdio>
#include <string_view>

#include "app/save_command.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "save") return app::RunSaveCommand({argv + 2, argv + argc});
    std::printf("Echo Army %s\n", ECHO_VERSION);
    return 0;
}
