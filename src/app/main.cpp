// Echo Army: the executable. Parses the command line and runs the game.
#include <cstdio>

int main() {
    std::printf("Echo Army %s\n", ECHO_VERSION);
    return 0;
}
