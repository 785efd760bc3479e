/*
 * Prepares the options and a temporary data folder for playing a recording, and reads the level
 * state that a new recording starts from. Apply checks version and content first, then fills in
 * the options, and only then makes the folder and writes the recorded save into it, so a mismatch
 * is refused before anything is on disk. The object owns the folder through folder_ and has to
 * outlive the run that uses it.
 */
#include "app/replay_setup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/platform/data_folder.h"
#include "engine/platform/file_io.h"
#include "game/util/save_bin.h"

namespace app {
namespace {

// A new empty folder under the system's temporary folder; empty with `error` set when none can be made.
std::string MakeTempFolder(std::string& error) {
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards. When the
    // temporary folder cannot be found, ec is set and the || skips mkdtemp.
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "echo-army-replay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder in " + pattern;
        return "";
    }
    return pattern;
}

}  // namespace

ReplaySetup::~ReplaySetup() {
    // Empty when Apply made no folder. An exception leaving a destructor would end the program, so
    // a failed removal is only printed.
    if (folder_.empty()) return;
    try {
        engine::RemovePath(folder_);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "echo-army: %s\n", e.what());
    }
}

int ReplaySetup::Apply(const RecordingHeader& r, const std::string& file, const std::string& contentHash,
                       Options& options) {
    std::string mismatch;
    if (r.version != ECHO_VERSION)
        mismatch = "it was made with version " + r.version + " of the game, this is " + ECHO_VERSION;
    else if (r.content != contentHash)
        mismatch = "it was made with other content (hash " + r.content + ", this content's is " + contentHash + ")";
    if (!mismatch.empty()) {
        if (!options.force) {
            std::fprintf(stderr, "echo-army: recording %s: %s; --force plays it anyway, to a result that may differ\n",
                         file.c_str(), mismatch.c_str());
            return 1;
        }
        std::printf("echo-army: recording %s: %s; played anyway (--force)\n", file.c_str(), mismatch.c_str());
    }
    if (r.fromFrame > 0)
        std::printf("echo-army: recording %s is the last part of a session, from its frame %d: it shows that "
                    "input, but the game starts from the session's first level, not where that part began\n",
                    file.c_str(), r.fromFrame);
    // Seed, frames and scene given as flags win: --frames 100 on a recording of 3600 frames plays
    // 100. Negative frames would run without a limit, so the recorded count replaces them. The
    // screen is always the recording's.
    if (!options.seed) options.seed = r.seed;
    if (options.frames < 0) options.frames = r.frames;
    if (options.scene.empty()) options.scene = r.scene;
    options.width = static_cast<int>(r.screen.x);
    options.height = static_cast<int>(r.screen.y);

    std::string error;
    folder_ = MakeTempFolder(error);
    if (folder_.empty()) {
        std::fprintf(stderr, "echo-army: %s\n", error.c_str());
        return 1;
    }
    options.dataDir = folder_;
    if (!r.save) return 0;
    try {
        // Set comes before Save, which is given no path of its own.
        engine::DataFolder::Set(folder_);
        client::GameSaves saves;
        saves.levelState = *r.save;
        saves.Save();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "echo-army: cannot write the recording's save into %s: %s\n", folder_.c_str(), e.what());
        return 1;
    }
    return 0;
}

// In a replay the data folder is already the temporary one, so this returns the level that Apply
// saved there.
std::optional<client::LevelState> SavedLevel() {
    try {
        client::SaveBin::LoadReport report;
        auto saves = client::SaveBin::Load<client::GameSaves>(client::GameSaves::kFileName, &report,
                                                              client::SaveBin::LoadMode::LookOnly);
        if (report.outcome == client::SaveBin::LoadReport::Outcome::Loaded && saves) return saves->levelState;
    } catch (const std::exception&) {
        // No data folder at all: the game starts from fresh progress, and says why itself.
    }
    return std::nullopt;
}

}  // namespace app
