/*
 * Shows, replaces or removes the saved progress as a command line asks. RunSaveCommand has Parse
 * turn the words into a SaveOptions, applies --data-dir, then runs Show straight away, or Set or
 * Clear once the data folder has been claimed. Wrong input travels as a thrown UsageError from the
 * parsing helpers, LevelCount or Set up to RunSaveCommand, which prints it with the usage text and
 * returns 2; a std::exception on the way ends in 1.
 */
#include "app/save_command.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/run.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_io.h"
#include "engine/platform/folder_lock.h"
#include "game/data/config.h"
#include "game/data/game_saves.h"
#include "game/util/save_bin.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: echo-army save show [--data-dir DIR]\n"
    "       echo-army save set --level N [--seq 2,0,1] [--content DIR] [--data-dir DIR]\n"
    "         --seq is the order of the level scenes: each of 0 .. maxLevel-1 once (maxLevel from\n"
    "         the content's config.json)\n"
    "       echo-army save clear [--data-dir DIR]\n"
    "show prints the saved progress as one line of JSON and changes nothing; set writes the level\n"
    "counter and the order of the level scenes; clear removes the save folder. set and clear wait\n"
    "for no game: while one plays on the data folder they refuse, naming it. Exit status: 0 done,\n"
    "1 the save could not be read or written, or a game is playing on the folder, 2 a wrong\n"
    "subcommand, flag or value.\n";

// The optionals keep a flag that was not given apart from one given a low value: --level 0 is a
// level, and an empty --seq is still a sequence to be checked.
struct SaveOptions {
    std::string command;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::int32_t> level;
    std::optional<std::vector<std::int32_t>> seq;
};

// Not derived from std::exception, so a handler for that type does not catch it: each call that
// may throw it needs its own catch clause.
struct UsageError {
    std::string message;
};

// Accepts a whole decimal number from 0 to 2147483647 and throws UsageError for anything else;
// `flag` only names the culprit in the message.
std::int32_t ParseNumber(std::string_view flag, std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with `end` at
    // the x; comparing `end` with the end of the text refuses it.
    if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size())
        throw UsageError{std::string(flag) + ": '" + std::string(text) + "' is not a number"};
    // "99999999999" comes here with every digit consumed but no value stored, and "-5" as a parsed
    // negative.
    if (ec == std::errc::result_out_of_range || value < 0)
        throw UsageError{std::string(flag) + ": " + std::string(text) + " is out of range (0 to 2147483647)"};
    return value;
}

// "2,0,1" -> {2, 0, 1}; an empty value is an empty sequence.
std::vector<std::int32_t> ParseSeq(std::string_view text) {
    std::vector<std::int32_t> seq;
    if (text.empty()) return seq;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string flag = "--seq entry " + std::to_string(seq.size() + 1);
        // For "2,0,1" the first comma is at 1, so the entry is one character from 0. At the last
        // entry `comma` is npos, and substr cuts the huge count down to what is left. A doubled or
        // trailing comma gives an empty entry, which ParseNumber refuses by its position, counted
        // from 1.
        seq.push_back(ParseNumber(flag, text.substr(start, comma - start)));
        if (comma == std::string_view::npos) return seq;
        start = comma + 1;
    }
}

// Takes the subcommand first and flags after it, each as "--flag value" or "--flag=value". A flag
// given twice keeps its last value.
SaveOptions Parse(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError{"a subcommand is needed: show, set or clear"};
    SaveOptions o;
    o.command = args[0];
    if (o.command != "show" && o.command != "set" && o.command != "clear")
        throw UsageError{"unknown subcommand '" + o.command + "'"};
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        // rfind with position 0 tests only the start of the word. "--level=3" becomes the flag
        // "--level" and the value "3".
        if (const std::size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Checked before the value is looked for, so that "show --level" is told the flag is
        // unknown there, not that it lacks a value.
        const bool known = flag == "--data-dir" ||
                           (o.command == "set" && (flag == "--level" || flag == "--seq" || flag == "--content"));
        if (!known) throw UsageError{"unknown flag '" + flag + "' for 'save " + o.command + "'"};
        if (!value) {
            // A flag right after a flag means its value was left out.
            if (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0)
                throw UsageError{flag + " needs a value"};
            // Moves past the value so that the loop does not read it as the next flag. A single
            // dash gets this far: "--level -5" fails later, on its range.
            value = args[++i];
        }
        if (flag == "--data-dir") {
            if (value->empty()) throw UsageError{"--data-dir needs a folder name"};
            o.dataDir = *value;
        } else if (flag == "--content") {
            if (value->empty()) throw UsageError{"--content needs a folder name"};
            o.contentDir = *value;
        } else if (flag == "--level") {
            o.level = ParseNumber(flag, *value);
        } else {
            o.seq = ParseSeq(*value);
        }
    }
    if (o.command == "set" && !o.level) throw UsageError{"save set needs --level N"};
    return o;
}

// One line of JSON for both show and set, such as
// {"levelState":{"levelSeq":[2,0,1],"currentLevel":3}}. A state without an order has null for
// levelSeq, which differs from an empty list.
std::string ToJson(const client::GameSaves& saves) {
    if (!saves.levelState) return R"({"levelState":null})";
    const client::LevelState& s = *saves.levelState;
    std::string seq = "null";
    if (s.levelSeq) {
        seq = "[";
        for (std::size_t i = 0; i < s.levelSeq->size(); ++i) {
            if (i) seq += ',';
            seq += std::to_string((*s.levelSeq)[i]);
        }
        seq += "]";
    }
    return R"({"levelState":{"levelSeq":)" + seq + R"(,"currentLevel":)" + std::to_string(s.currentLevel) +
           "}}";
}

int Show() {
    // Looking must not change anything: a corrupt file stays where it is for the game to handle.
    client::SaveBin::LoadReport report;
    auto saves = client::SaveBin::Load<client::GameSaves>(client::GameSaves::kFileName, &report,
                                                          client::SaveBin::LoadMode::LookOnly);
    const std::string path = client::SaveBin::GetPath(client::GameSaves::kFileName);
    switch (report.outcome) {
        case client::SaveBin::LoadReport::Outcome::Loaded:
            // The only outcome in which `saves` is dereferenced; the others print from the report
            // and the path.
            std::printf("%s\n", ToJson(*saves).c_str());
            return 0;
        case client::SaveBin::LoadReport::Outcome::Missing:
            std::printf("no save at %s\n", path.c_str());
            // Having no save yet is an ordinary state, so it counts as success.
            return 0;
        case client::SaveBin::LoadReport::Outcome::Unreadable:
            std::printf("the save at %s cannot be read (%s); the game keeps it as it is and plays with fresh "
                        "progress without saving\n",
                        path.c_str(), report.reason.c_str());
            return 1;
        case client::SaveBin::LoadReport::Outcome::Corrupt:
            break;
    }
    std::printf("the save at %s is corrupt (%s); left in place: the game moves it aside to %s.corrupt and "
                "starts from fresh progress\n",
                path.c_str(), report.reason.c_str(), path.c_str());
    return 1;
}

// The number of level scenes the content plays, from its config.json.
int LevelCount(const SaveOptions& o) {
    const std::filesystem::path folder = o.contentDir ? std::filesystem::path(*o.contentDir) : DefaultContentDir();
    client::Config config = client::LoadConfig((folder / "config.json").string());
    // Thrown as a usage error, so a content folder that cannot answer ends with status 2, like a
    // wrong --seq.
    if (!config.levelConfig) throw UsageError{(folder / "config.json").string() + " has no levelConfig"};
    return config.levelConfig->maxLevel;
}

int Set(const SaveOptions& o) {
    // Checked before anything is saved, so a refused order leaves the old save as it was. The
    // content is read only for --seq: setting the level alone works without a content folder. With
    // 3 level scenes, 2,0,1 passes while 0,1 and 0,1,1 do not.
    if (o.seq) {
        const int levels = LevelCount(o);
        if (!client::IsLevelPermutation(*o.seq, levels))
            throw UsageError{"--seq must hold each of 0 to " + std::to_string(levels - 1) +
                             " exactly once (the content has " + std::to_string(levels) + " level scenes)"};
    }
    // Starts from an empty save instead of the stored one, so nothing of the old progress is
    // carried over; without --seq the order is left unset. Parse has made sure that `level` holds
    // a value.
    client::GameSaves saves;
    saves.levelState.emplace();
    saves.levelState->currentLevel = *o.level;
    saves.levelState->levelSeq = o.seq;
    saves.Save();
    std::printf("saved %s to %s\n", ToJson(saves).c_str(),
                client::SaveBin::GetPath(client::GameSaves::kFileName).c_str());
    return 0;
}

int Clear() {
    client::SaveBin::Clear();
    std::printf("cleared %s\n", client::SaveBin::GetFolder().c_str());
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::printf("%s", kUsage);
        return 0;
    }
    SaveOptions o;
    try {
        o = Parse(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "echo-army save: %s\n%s", e.message.c_str(), kUsage);
        return 2;
    }
    try {
        // Comes before everything that uses the folder, so that the path claimed below is the one
        // the user named.
        if (o.dataDir) engine::DataFolder::Set(*o.dataDir);
        // Returns before the folder is created or claimed: show leaves no new folder behind and
        // also works while a game is playing.
        if (o.command == "show") return Show();
        // A game playing on the folder would write its own progress over ours at its next level.
        const std::string folder = engine::DataFolder::Path();
        engine::CreateFolders(folder);
        // `claim` stays in scope until Set or Clear has returned; keep it a named local of this
        // block, declared ahead of both calls.
        const engine::FolderLock::Attempt claim = engine::FolderLock::Take(folder, "echo-army save " + o.command);
        if (!claim.lock && claim.error.empty()) {
            std::fprintf(stderr, "echo-army save %s: another game (%s) is playing on the data folder %s: close it first\n",
                         o.command.c_str(), claim.holder.c_str(), folder.c_str());
            return 1;
        }
        if (o.command == "set") return Set(o);
        return Clear();
    } catch (const UsageError& e) {
        // Set can still find a wrong --seq after parsing has succeeded, hence this second handler
        // with the same status 2.
        std::fprintf(stderr, "echo-army save: %s\n%s", e.message.c_str(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "echo-army save %s: %s\n", o.command.c_str(), e.what());
        return 1;
    }
}

}  // namespace app
