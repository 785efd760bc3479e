#include "game/util/save_bin.h"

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

// Moves an unreadable file out of the way instead of deleting the player's only copy of
// their progress; an older NAME.corrupt is replaced. Returns where it went, or "" with a
// note in `reason` when it could not be moved.
std::string MoveAside(const std::string& path, std::string& reason) {
    if (!engine::PathExists(path)) return {};
    const std::string aside = path + ".corrupt";
    try {
        engine::MovePath(path, aside);
        return aside;
    } catch (const std::system_error& e) {
        reason += "; it could not be moved aside: ";
        reason += e.what();
        return {};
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

void SaveBin::SaveBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    CheckFolder();
    engine::WriteFileAtomically(GetPath(name), bytes);
}

void SaveBin::LoadGraph(std::string_view name, const Take& take, LoadReport* report) {
    CheckFolder();
    const std::string path = GetPath(name);
    LoadReport local;
    LoadReport& r = report ? *report : local;
    r = {};

    engine::FileRead file = engine::ReadFile(path, kMaxFileBytes);
    if (file.status == engine::FileRead::Status::Missing) return;
    if (file.status == engine::FileRead::Status::Failed) {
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
    r.outcome = LoadReport::Outcome::Unreadable;
    r.movedTo = MoveAside(path, r.reason);
    engine::Log::Error("Saves| error load " + std::string(name));
    engine::Log::Warning("Saves| " + path + ": " + r.reason +
                         (r.movedTo.empty() ? std::string() : "; moved to " + r.movedTo));
}

void SaveBin::Clear() {
    engine::RemoveFolder(GetFolder());
    _cacheCheckForder = false;
    CheckedFolder().clear();
}

}  // namespace client
