/*
 * Hashes a folder's regular files in two passes: the first collects and sorts their relative
 * paths, the second feeds path, size and content of each into one running FNV-1a value. The files
 * must not change in between, as the size and the bytes are read separately.
 */
#include "engine/platform/folder_hash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Fnv1a {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    void Add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // Without the cast, a byte above 127 in a signed char would be sign-extended and flip
            // the upper bits too.
            value ^= static_cast<unsigned char>(data[i]);
            value *= 0x100000001b3ULL;
        }
    }
};
}  // namespace

std::string HashFolder(const std::string& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    // Directory iteration has no fixed order, and the hash depends on the order of its input.
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        // The name with its end, so that moving bytes between a name and a file changes the hash.
        hash.Add(name.c_str(), name.size() + 1);
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        if (!in) throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + folder + "/" + name);
        // The size goes in before the content, so bytes cannot shift from one file into the next
        // unnoticed.
        const std::uint64_t size = fs::file_size(fs::path(folder) / name);
        hash.Add(reinterpret_cast<const char*>(&size), sizeof size);
        // The last, partial read fails but still delivers bytes: 70000 bytes arrive as 65536 and
        // then 4464.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            hash.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value));
    return text;
}

}  // namespace engine
