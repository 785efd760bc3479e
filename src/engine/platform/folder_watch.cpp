#include "engine/platform/folder_watch.h"

#include <algorithm>

namespace engine {
namespace fs = std::filesystem;

FolderWatch::FolderWatch(fs::path folder) : folder_(std::move(folder)), files_(Look()) {}

std::vector<FolderWatch::FileStamp> FolderWatch::Look() const {
    std::vector<FileStamp> files;
    std::error_code ec;
    // A file that goes while the folder is walked is simply not listed (or listed as it was).
    for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        FileStamp s;
        s.path = fs::relative(it->path(), folder_, fileEc).generic_string();
        s.time = static_cast<std::int64_t>(it->last_write_time(fileEc).time_since_epoch().count());
        s.size = it->file_size(fileEc);
        files.push_back(std::move(s));
    }
    std::sort(files.begin(), files.end(), [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
    return files;
}

bool FolderWatch::Poll(double now) {
    if (now - lastLook_ < kInterval) return false;
    lastLook_ = now;
    std::vector<FileStamp> files = Look();
    if (files == files_) return false;
    changed_.clear();
    // Both lists are sorted by path: a merge finds what was added, removed or rewritten.
    std::size_t i = 0, j = 0;
    while (i < files_.size() || j < files.size()) {
        if (j == files.size() || (i < files_.size() && files_[i].path < files[j].path)) {
            changed_.push_back(files_[i++].path);
        } else if (i == files_.size() || files[j].path < files_[i].path) {
            changed_.push_back(files[j++].path);
        } else {
            if (!(files_[i] == files[j])) changed_.push_back(files[j].path);
            ++i, ++j;
        }
    }
    files_ = std::move(files);
    return true;
}

}  // namespace engine
