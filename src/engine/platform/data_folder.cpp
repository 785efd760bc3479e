#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> dir;
    return dir;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string HomeDirectory() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::string DataFolder::Path() {
    if (Override()) return WithoutTrailingSlash(*Override());
    if (std::string dir = Env("ECHO_ARMY_DATA_DIR"); !dir.empty()) return WithoutTrailingSlash(dir);
    // The XDG base-directory rules say a relative path in the variable is to be ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return WithoutTrailingSlash(xdg) + "/echo-army";
    std::string home = HomeDirectory();
    if (home.empty())
        throw std::runtime_error(
            "no data folder: pass --data-dir DIR or set ECHO_ARMY_DATA_DIR, XDG_DATA_HOME or HOME");
    return WithoutTrailingSlash(home) + "/.local/share/echo-army";
}

void DataFolder::Set(std::string dir) {
    // An empty name would put the saves at the root of the file system.
    if (dir.empty()) throw std::invalid_argument("data folder: the folder name is empty");
    Override() = std::move(dir);
}

void DataFolder::Reset() {
    Override().reset();
}

}  // namespace engine
