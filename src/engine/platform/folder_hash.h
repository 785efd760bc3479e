#pragma once
// A fingerprint of a folder's files (their paths inside it and their bytes), so that a recording can
// tell whether it is played against the content it was made with.
#include <string>

namespace engine {

// 16 hex digits of a 64-bit FNV-1a over every regular file below `folder`, in the order of their
// relative paths; the same files give the same text on any machine. Throws std::system_error naming
// the path when a file cannot be read.
std::string HashFolder(const std::string& folder);

}  // namespace engine
