/*
 * Turns the command line into an Options value through one table, kFlags, which also supplies the
 * flag lines of the help. ParseOptions splits each argument into a name and a value, finds the
 * entry with FindFlag and hands the value to the entry's apply, which checks it and either sets
 * its field or gives a reason. The strict number readers serve those checks. Parsing works on a
 * copy and stops at the first wrong flag, so the caller's Options change only when the whole line
 * is accepted.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

#include "engine/core/number_text.h"
#include "engine/core/time.h"

namespace app {
namespace {

// Most flags only set a switch or keep a name; these three shapes say so once.
template <auto Field>
bool SetTrue(Options& o, std::string_view, std::string&) {
    // Field is a pointer to member fixed at compile time, so each use in the table is a plain
    // function that fits Flag::apply and has no state to carry.
    o.*Field = true;
    return true;
}

// An empty value is accepted here, unlike in SetName: "--scene=" stores an empty string, which is
// also the field's default, so it undoes an earlier --scene.
template <auto Field>
bool SetText(Options& o, std::string_view v, std::string&) {
    o.*Field = std::string(v);
    return true;
}

// Named arrays, because a template argument cannot point at a string literal; SetName takes one of
// these as its Why.
constexpr char WhyFile[] = "expected a file name";
constexpr char WhyFolder[] = "expected a folder name";

// A file or folder name, which an empty value cannot be.
template <auto Field, const char* Why>
bool SetName(Options& o, std::string_view v, std::string& why) {
    // Both "--report=" and an empty quoted argument after "--report" arrive here as an empty view.
    if (v.empty()) {
        why = Why;
        return false;
    }
    o.*Field = std::string(v);
    return true;
}

// The order here is the order in the help. FindFlag returns the first match, so names must stay
// unique. An empty second string makes the entry a switch, whose apply is handed an empty value.
// The lambdas capture nothing, which is what lets them convert to the function pointer in Flag.
const Flag kFlags[] = {
    {"--dt", "SECONDS", "run every frame with this delta (repeatable runs), at most 1/3",
     [](Options& o, std::string_view v, std::string& why) {
         float dt = 0;
         // Zero is refused and the maximum itself is allowed. The bound is the engine's own
         // constant, so a delta accepted here is never above the default longest frame: 0.02
         // passes, 0.5 does not.
         if (!ParseFloat(v, dt) || !(dt > 0) || !(dt <= engine::Time::kDefaultMaximumDelta)) {
             why = std::string("expected seconds above 0 and at most ") + engine::Time::kDefaultMaximumDeltaText +
                   " (the longest frame the game plays)";
             return false;
         }
         o.dt = dt;
         return true;
     }},
    {"--seed", "N", "seed the shared random generator",
     [](Options& o, std::string_view v, std::string& why) {
         std::uint64_t seed = 0;
         // The full unsigned 64-bit range is open, so 18446744073709551615 is a valid seed and one
         // more is refused as an overflow.
         if (!ParseUnsigned(v, seed)) {
             why = "expected a whole number, 0 or more";
             return false;
         }
         o.seed = seed;
         return true;
     }},
    {"--frames", "N", "stop after N frames",
     [](Options& o, std::string_view v, std::string& why) {
         long long n = 0;
         // Read as long long and bounded before the cast: 2,000,000,000 is under the largest
         // 32-bit int, 2,147,483,647, so the cast below cannot change the number. The lower bound
         // keeps -1, the field's "until quit", from being typed in.
         if (!ParseInt(v, n) || n < 0 || n > 2'000'000'000) {
             why = "expected a whole number of frames, 0 or more";
             return false;
         }
         o.frames = static_cast<int>(n);
         return true;
     }},
    {"--input", "FILE", "play a JSON input script", SetText<&Options::inputFile>},
    {"--headless", "", "run without a window", SetTrue<&Options::headless>},
    {"--autoplay", "", "the game plays itself, as a player would (see Autoplay below)",
     SetTrue<&Options::autoplay>},
    {"--levels", "N", "with autoplay: end the run once N level scenes have ended, won or lost",
     [](Options& o, std::string_view v, std::string& why) {
         long long n = 0;
         // Starts at 1 because 0 in the field already means no limit.
         if (!ParseInt(v, n) || n < 1 || n > 1'000'000) {
             why = "expected a whole number of levels, 1 or more";
             return false;
         }
         o.levels = static_cast<int>(n);
         return true;
     }},
    {"--mute", "", "play without sound (headless runs are always silent)", SetTrue<&Options::mute>},
    {"--fast", "", "a headless run without --frames goes as fast as it can, not in real time",
     SetTrue<&Options::fast>},
    {"--framing", "", "count the frames in which an enemy near the hero is under the HUD or off screen",
     SetTrue<&Options::framing>},
    {"--content", "DIR", "game data from DIR (default: content/ beside the program, else the checkout's)",
     SetText<&Options::contentDir>},
    {"--scene", "NAME", "start in this scene", SetText<&Options::scene>},
    {"--size", "WxH", "window size in pixels (default 1280x720)",
     [](Options& o, std::string_view v, std::string& why) {
         // Splits at the first x: "1280x720" gives "1280" and "720". A second x stays in the
         // height, so "1280x720x2" fails as "720x2" is no whole number, and a capital X is not
         // found at all.
         const auto x = v.find('x');
         long long w = 0, h = 0;
         // The missing x is tested first, as substr(x + 1) relies on a real position. Both sides
         // must be whole numbers, so "1280x" fails on its empty height.
         if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
             w < 64 || h < 64 || w > 16384 || h > 16384) {
             why = "expected WIDTHxHEIGHT in pixels, each 64 to 16384 (1280x720)";
             return false;
         }
         o.width = static_cast<int>(w);
         o.height = static_cast<int>(h);
         return true;
     }},
    {"--watch", "", "when a file under the content folder changes, check the scene and reload it in place",
     [](Options& o, std::string_view, std::string&) {
         o.watch = true;
         return true;
     }},
    {"--capture", "DIR", "in the window, write frames as DIR/frame-00001.png, ... (see --capture-every)",
     SetName<&Options::capture, WhyFolder>},
    {"--capture-from", "N", "--capture starts at frame N (default 0)",
     [](Options& o, std::string_view v, std::string& why) {
         long long n = 0;
         // 0 is allowed, since frames count from 0, and the upper bound keeps the cast to int
         // exact, as for --frames.
         if (!ParseInt(v, n) || n < 0 || n > 2'000'000'000) {
             why = "expected a frame number, 0 or more";
             return false;
         }
         o.captureFrom = static_cast<int>(n);
         return true;
     }},
    {"--capture-every", "N", "--capture writes every N-th frame (default 5)",
     [](Options& o, std::string_view v, std::string& why) {
         long long n = 0;
         // At least 1, because a step of 0 frames would name no next frame to write.
         if (!ParseInt(v, n) || n < 1 || n > 1'000'000) {
             why = "expected a whole number of frames, 1 or more";
             return false;
         }
         o.captureEvery = static_cast<int>(n);
         return true;
     }},
    {"--screenshot", "FILE", "write the last frame of --frames N as a PNG",
     SetName<&Options::screenshot, WhyFile>},
    {"--stats", "", "print frames per second and time by phase", SetTrue<&Options::stats>},
    {"--debug-nav", "", "draw the navigation mesh", SetTrue<&Options::debugNav>},
    {"--data-dir", "DIR", "keep saves in DIR (else $ECHO_ARMY_DATA_DIR, else $XDG_DATA_HOME/echo-army)",
     SetName<&Options::dataDir, WhyFolder>},
    {"--report", "FILE", "write a JSON summary of the run (scene, world, hero, levels) at exit",
     SetName<&Options::report, WhyFile>},
    {"--trace", "FILE", "write one JSON line per frame of what each system added and deleted",
     SetName<&Options::trace, WhyFile>},
    {"--record", "FILE", "write the session's input as a recording that --input FILE plays back exactly",
     SetName<&Options::record, WhyFile>},
    {"--force", "", "play a recording made with other content or another version of the game",
     SetTrue<&Options::force>},
    {"--speed", "N", "play a recording in the window N times faster (the result is the same)",
     [](Options& o, std::string_view v, std::string& why) {
         float speed = 0;
         // Factors under 1 are allowed and slow the playback down: 0.5 plays at half speed. The
         // value is finite by now, as ParseFloat refuses infinity and NaN.
         if (!ParseFloat(v, speed) || !(speed >= 0.1f) || speed > 100) {
             why = "expected a factor from 0.1 to 100";
             return false;
         }
         o.speed = speed;
         return true;
     }},
    {"--version", "", "print the game's version and exit", SetTrue<&Options::version>},
    {"--help", "", "show this help", SetTrue<&Options::help>},
};

// Matches the whole name, with no abbreviations: "--frame" does not find "--frames". The result
// points into the static table, so it stays valid for the whole run; null means no such flag.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}
}  // namespace

std::span<const Flag> Flags() {
    return kFlags;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    // Reads into a local, so a refused text leaves out as it was. The two readers below do the
    // same.
    float v = 0;
    if (!engine::ReadFloatText(text, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view text, long long& out) {
    if (text.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Reading must end exactly at the end of the text: "12a" stops at the a and is refused, though
    // 12 was read. from_chars also takes no leading space or plus sign, and reports a number too
    // large for the type through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    // Refuses a minus sign outright, so "-1" can never turn into a huge seed.
    if (text.empty() || text[0] == '-') return false;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseOptions(std::span<const std::string> args, Options& out, std::string& error) {
    // Starts from what the caller already set, so defaults and preset fields survive unless a flag
    // names them. A flag given twice is applied twice and the later value wins, which main relies
    // on when it puts the page's own flags in front.
    Options options = out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Splits at the first equals sign only: "--input=a=b" gives the name "--input" and the
        // value "a=b". name and value are views into args, so args must stay unchanged during the
        // loop.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = FindFlag(name);
        if (!flag) {
            // There are no positional arguments here, so a stray word such as "fast" ends up in
            // this branch too. The whole argument is quoted, with its value if it had one.
            error = "unknown flag \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
        if (flag->value.empty()) {
            // "--mute=1" is refused here. In "--mute 1" the 1 is taken as the next argument and
            // refused as an unknown flag.
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            // Only a flag in last place lacks a value; "--report=" has one, an empty one, and goes
            // on to apply.
            if (i + 1 == args.size()) {
                error = std::string(name) + " needs a value " + std::string(flag->value);
                return false;
            }
            // Moves i past the value so that the loop does not read it as a flag. Whatever follows
            // is taken, even with a leading dash: "--frames -3" reaches the range check and fails
            // there with its reason.
            value = args[++i];
        }
        std::string why;
        if (!flag->apply(options, value, why)) {
            // apply gives only the reason; the flag and value are added here, so an entry need not
            // repeat its own name.
            error = "bad value \"" + std::string(value) + "\" for " + std::string(name) + ": " + why;
            return false;
        }
    }
    // Reached only when every argument was accepted.
    out = std::move(options);
    return true;
}

std::string VersionLine() {
    return std::string("Echo Army ") + ECHO_VERSION;
}

std::string Usage() {
    std::string s =
        "usage: echo-army [FLAGS]              play (a window; without a display it plays itself)\n"
        "       echo-army validate [--help]    check the content's scenes and templates\n"
        "       echo-army bake-nav [--help]    bake the scenes' navigation meshes into the content\n"
        "       echo-army preview SCENE        draw a level from above into a PNG (preview --help)\n"
        "       echo-army playtest [SCENE...]  play the levels with the autoplay, a table of how it went\n"
        "       echo-army save show|set|clear  look at or change the saved progress (save --help)\n"
        "       echo-army sounds FILE.wav      render the game's sounds into a WAV file to listen to\n"
        "       echo-army replay FILE [FLAGS]  play a recording (--record) in a window, or --headless\n\n";
    // Runs over the same table that the parser uses, so a new entry shows up in the help by
    // itself.
    for (const Flag& f : kFlags) {
        std::string left = "  ";
        left += f.name;
        if (!f.value.empty()) (left += ' ') += f.value;
        // Pads short entries so that the help texts line up: "  --dt SECONDS" is 14 characters and
        // gets 8 spaces. The test matters because resize would cut off an entry longer than 22;
        // such an entry keeps its length and pushes its help to the right.
        if (left.size() < 22) left.resize(22, ' ');
        s += left + " " + std::string(f.help) + "\n";
    }
    s += R"(
Keys (window): drag in the lower part of the screen, or hold WASD / the arrow keys, to steer the
hero and gather clones; O forces the attack fly; F11 toggles fullscreen; Escape quits. The button at
the top right pauses (so does the window losing its focus): resume, sound, music, camera shake.

Autoplay (--autoplay): the game plays itself through the joystick, the HUD buttons and key O; in the
window it is a demo. A run without a window, without --frames and without --input autoplays by
itself: on a fixed step of 0.02 s (unless --dt) it plays the tutorial and a pass through the levels,
or 15 minutes of game time if that comes first, printing a line per level and a summary. Any other
run without a window and without --frames (one with --input) goes on until stopped, in real time
unless --fast. Ctrl-C (SIGINT) or SIGTERM ends a run after its frame, with --report and --trace
written.

Input scripts (--input FILE) are JSON: {"events": [EVENT, ...]}. Each event has a time, either
"frame": N (frames from the start, the first is 0) or "at": SECONDS (unscaled time since the start),
and one action:
  "joystick": [X, Y]   hold the joystick in that direction (each -1 to 1); null lets it go
  "key": "O"           press and release a key in that frame; "action": "down" or "up" holds it
  "click": "NAME"      click the HUD widget of that name ("win.next", "fail.try_again", "super_blow")
  "pointer": "down"|"move"|"up", "pos": [X, Y]   a touch at fractions of the screen (0,0 bottom left);
                       "id": N names the finger (0, the default, is the mouse)
  "dt": SECONDS        (with "frame") this frame and the next last so long, until the next "dt";
                       it wins over --dt, and frames before the first "dt" take the run's own;
                       at most 1/3 s like --dt, so that a delta given is the delta played (a
                       measured frame longer than that counts, and is recorded, as 1/3 s)
  "screen": [W, H]     the screen is W x H pixels from this frame on
Events due in the same frame play in file order. A script is a regular file of at most 64 MiB, nested
at most 256 levels deep. Example:
  {"events": [{"frame": 0, "dt": 0.02}, {"frame": 5, "joystick": [0, 1]}, {"at": 4.0, "joystick": null}]}

Recordings (--record FILE) are input scripts with every frame's delta and a "recording" object: the
game's version, a hash of the content, the seed, the start scene, the saved level and the screen size.
--input FILE or `echo-army replay FILE` plays one to the same result: with the recording's seed and
frames, in a data folder of its own that starts from the recorded level (the player's save is never
touched). Other content or another version is refused unless --force. When a pass of the game fails,
and on SIGINT/SIGTERM in a window, the last minute of input goes to the data folder as
last-error-replay.json (the two before it kept as .1 and .2); attach it to a bug report.

Exit status: 0 the run ended as asked; 1 the content, a scene, the data folder or an input event
could not be used, an output file (--trace, --report, --record, --screenshot) was not wholly written
(the message names it), or progress was not saved (a save failed during play, or another game had
the data folder: the last line says from which level on); 2 a wrong flag or value (a --content folder
that is missing or empty, a --report or --trace that cannot be written), or a broken input script;
130 and 143 the run was stopped by SIGINT or SIGTERM.

Data folder (--data-dir, else $ECHO_ARMY_DATA_DIR, else $XDG_DATA_HOME/echo-army, else
~/.local/share/echo-army): TandrelSaves/gs holds the saved progress (gs.corrupt and gs.corrupt.1..4
are save files that could not be used, kept aside); analytics.jsonl holds the game's analytics events;
last-error-replay.json (and .1, .2) the input that led to the latest errors; settings.json the
pause screen's switches and the hint cards already shown (a missing or broken one means the defaults).
One game at a time owns the folder (game.lock names it): a second game on it says so and plays without
saving, and `save set` and `save clear` wait until it is closed (exit 1).
)";
    return s;
}

}  // namespace app
