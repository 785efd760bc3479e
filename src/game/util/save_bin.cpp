#include "game/util/save_bin.h"

#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_io.h"
#include "game/util/nrbf_reader.h"

namespace client {
namespace {

// The folder has been looked for (and created if needed) in this run. Kept with the folder it
// was for, so that a run that points the data folder elsewhere checks the new one.
bool _cacheCheckForder = false;
std::string& CheckedFolder() {
    static std::string folder;
    return folder;
}

// Files this run must not write: they were there at load but could not be read.
std::set<std::string>& HeldPaths() {
    static std::set<std::string> held;
    return held;
}

// Set while another game owns the data folder: why no file is written.
std::optional<std::string>& AllHeld() {
    static std::optional<std::string> reason;
    return reason;
}

std::string CorruptCopy(const std::string& path, int age) {
    return path + ".corrupt" + (age == 0 ? std::string() : "." + std::to_string(age));
}

// Moves a corrupt file out of the way instead of deleting what may be the player's only copy of
// their progress. The newest copy is NAME.corrupt; older ones shift to NAME.corrupt.1 and on, and
// the oldest beyond the kept count goes. Returns where the file went, or "" with a note in
// `reason` when it could not be moved.
std::string MoveAside(const std::string& path, std::string& reason) {
    if (!engine::PathExists(path)) return {};
    try {
        const std::string oldest = CorruptCopy(path, SaveBin::kKeptCorruptCopies - 1);
        if (engine::PathExists(oldest)) engine::RemovePath(oldest);
        for (int age = SaveBin::kKeptCorruptCopies - 2; age >= 0; --age)
            if (engine::PathExists(CorruptCopy(path, age)))
                engine::MovePath(CorruptCopy(path, age), CorruptCopy(path, age + 1));
        engine::MovePath(path, CorruptCopy(path, 0));
        return CorruptCopy(path, 0);
    } catch (const std::system_error& e) {
        reason += "; it could not be moved aside: ";
        reason += e.what();
        return {};
    }
}

// A write that was cut short (a crash, a full disk, a file-size limit) can leave NAME.tmp behind;
// the save itself is whole, so the leftover only wastes space and confuses a player looking in.
void RemoveStaleTemporary(const std::string& path) {
    const std::string tmp = path + ".tmp";
    if (!engine::PathExists(tmp)) return;
    try {
        engine::RemovePath(tmp);
    } catch (const std::system_error& e) {
        engine::Log::Warning(std::string("Saves| ") + e.what());
    }
}

}  // namespace

std::string SaveBin::GetFolder() {
    return engine::DataFolder::Path() + std::string(nameFolder);
}

std::string SaveBin::GetPath(std::string_view name) {
    return GetFolder() + "/" + std::string(name);
}

void SaveBin::CheckFolder() {
    const std::string folder = GetFolder();
    if (_cacheCheckForder && CheckedFolder() == folder) return;
    engine::CreateFolders(folder);
    CheckedFolder() = folder;
    _cacheCheckForder = true;
}

void SaveBin::HoldAll(std::optional<std::string> reason) {
    AllHeld() = std::move(reason);
}

std::string SaveBin::SaveBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    CheckFolder();
    const std::string path = GetPath(name);
    std::string why;
    if (AllHeld())
        why = *AllHeld();
    else if (HeldPaths().contains(path))
        why = "it could not be read at start";
    if (!why.empty()) {
        // The run said at its start that another game has the folder; a held file is news.
        static std::set<std::string> told;
        if (!AllHeld() && told.insert(path).second)
            engine::Log::Warning("Saves| " + path + " is not written in this run: " + why);
        return why;
    }
    engine::WriteFileAtomically(path, bytes);
    return {};
}

void SaveBin::LoadGraph(std::string_view name, const Take& take, LoadReport* report, LoadMode mode) {
    CheckFolder();
    const std::string path = GetPath(name);
    LoadReport local;
    LoadReport& r = report ? *report : local;
    r = {};

    if (mode == LoadMode::MoveCorruptAside) RemoveStaleTemporary(path);
    engine::FileRead file = engine::ReadFile(path, kMaxFileBytes);
    if (file.status == engine::FileRead::Status::Missing) return;
    if (file.status == engine::FileRead::Status::Failed) {
        r.outcome = LoadReport::Outcome::Unreadable;
        r.reason = file.error;
        if (mode == LoadMode::MoveCorruptAside) HeldPaths().insert(path);
        engine::Log::Error("Saves| error load " + std::string(name));
        engine::Log::Warning("Saves| " + r.reason + "; it is kept as it is, and this run plays with fresh progress");
        return;
    }
    if (file.status == engine::FileRead::Status::TooLarge) {
        r.reason = file.error;
    } else if (nrbf::ReadResult read = nrbf::Read(file.bytes); !read.ok) {
        r.reason = read.error;
    } else {
        r.reason = take(read.graph);
    }
    if (r.reason.empty()) {
        r.outcome = LoadReport::Outcome::Loaded;
        return;
    }
    r.outcome = LoadReport::Outcome::Corrupt;
    if (mode == LoadMode::MoveCorruptAside) r.movedTo = MoveAside(path, r.reason);
    engine::Log::Error("Saves| error load " + std::string(name));
    engine::Log::Warning("Saves| " + path + ": " + r.reason +
                         (r.movedTo.empty() ? std::string() : "; moved to " + r.movedTo));
}

void SaveBin::Clear() {
    engine::RemovePath(GetFolder());
    HeldPaths().clear();
    _cacheCheckForder = false;
    CheckedFolder().clear();
}

}  // namespace client
