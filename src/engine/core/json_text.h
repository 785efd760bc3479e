#pragma once
// The one way the program reads a JSON document, whoever wrote it (content, input scripts,
// recordings): a syntax error, a number too large to hold or nesting deeper than kMaxJsonDepth is a
// JsonError naming the place, never an exception or a crash. The depth is bounded while reading, so
// nothing that walks the document by recursion afterwards (the library's dump and compare, our
// loaders) can overflow the stack.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Deep enough for a scene whose objects nest to the loader's own bound (two levels a child, plus
// the components' fields), shallow enough that walking it by recursion is cheap.
inline constexpr int kMaxJsonDepth = 256;

struct JsonError {
    std::size_t byte = 0;  // where in the text it went wrong
    std::string message;   // what went wrong, without the place ("syntax error while parsing ...")

    // "line 3, column 7: <message>"
    std::string Describe(std::string_view text) const;
};

// "line 3, column 7" for a byte offset into the text.
std::string LineAndColumn(std::string_view text, std::size_t byte);

// Reads `text` into `out`; on failure `out` is left as it was.
std::optional<JsonError> ParseJson(std::string_view text, nlohmann::json& out);

}  // namespace engine
