#pragma once
// The command line of a game run. Each flag is one entry of the table in options.cpp: its name, the
// name of its value (empty for a switch), a line of help and how it sets Options. Add a flag by adding
// a field here and an entry there.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct Options {
    std::filesystem::path contentDir;  // empty: DefaultContentDir()
    std::optional<float> dt;           // fixed frame delta
    std::optional<std::uint64_t> seed;
    int frames = -1;  // stop after this many frames; -1 runs until quit
    std::string inputFile;
    bool headless = false;
    bool autoplay = false;  // the pilot plays (app/autoplay.h)
    int levels = 0;         // with autoplay: stop once this many level scenes have ended; 0 no limit
    bool mute = false;      // no sound (headless runs are always silent)
    bool fast = false;      // a headless run that nothing ends is not held to real time
    bool framing = false;   // --framing: measure how the camera frames the fight (game/tools/framing_meter.h)
    std::string scene;      // start here instead of the project's first scene
    bool help = false;
    bool version = false;
    int width = 1280, height = 720;  // --size WxH, the window's size
    std::string screenshot;          // PNG of the last frame of --frames N
    std::string capture;             // --capture DIR: frames as numbered PNGs (for animations)
    int captureFrom = 0, captureEvery = 5;
    bool stats = false;
    bool debugNav = false;
    bool watch = false;   // --watch: reload the scene when the content's files change
    std::string report;   // --report FILE: a JSON summary of the run at exit
    std::string trace;    // --trace FILE: one JSON line per frame of the world's changes
    std::string dataDir;  // the player's data folder (saves); empty: engine::DataFolder's default
    std::string record;   // --record FILE: the session's input as a script that replays it
    bool force = false;   // play a recording made with other content or another version
    float speed = 1;      // a recording in a window plays this many times faster
    bool replay = false;  // `echo-army replay`: the input file must be a recording
};

struct Flag {
    std::string_view name;   // "--dt"
    std::string_view value;  // "SECONDS"; empty for a switch
    std::string_view help;
    // Sets the option from the value; false with a reason when the value is wrong.
    bool (*apply)(Options& options, std::string_view value, std::string& why);
};

std::span<const Flag> Flags();

// Reads the flags (as "--flag value" or "--flag=value"); false with a message naming the flag.
bool ParseOptions(std::span<const std::string> args, Options& out, std::string& error);
// The whole --help text: flags, keys, the input-script format, exit codes and the data folder.
std::string Usage();
// "Echo Army 0.1.0".
std::string VersionLine();

// Strict number readers for flag values: the whole text must be the number.
bool ParseFloat(std::string_view text, float& out);
bool ParseInt(std::string_view text, long long& out);
bool ParseUnsigned(std::string_view text, std::uint64_t& out);

}  // namespace app
