#include "engine/core/json_text.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
using json = nlohmann::json;

struct TooDeep {};

// The byte at which the text first opens more than kMaxJsonDepth arrays and objects.
std::size_t WhereTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column 5: ";
// the place is told our way, so only what follows is kept.
std::string WithoutPrefix(const std::string& what, std::string_view until) {
    const std::size_t at = what.find(until);
    return at == std::string::npos ? what : what.substr(at + until.size());
}
}  // namespace

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonError::Describe(std::string_view text) const {
    return LineAndColumn(text, byte) + ": " + message;
}

std::optional<JsonError> ParseJson(std::string_view text, json& out) {
    // The callback sees every array and object as it opens, before anything is built under it.
    const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        json doc = json::parse(text, bound);
        out = std::move(doc);
        return std::nullopt;
    } catch (const TooDeep&) {
        return JsonError{WhereTooDeep(text), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    } catch (const json::parse_error& e) {
        return JsonError{e.byte == 0 ? 0 : e.byte - 1, WithoutPrefix(e.what(), ": ")};
    } catch (const json::exception& e) {
        // A number too large to hold: "number overflow parsing '1e400'"; point at the literal.
        std::string what = WithoutPrefix(e.what(), "] ");
        std::size_t at = 0;
        if (auto open = what.find('\''), close = what.rfind('\''); open != std::string::npos && close > open)
            at = std::min(text.find(what.substr(open + 1, close - open - 1)), text.size());
        return JsonError{at, what};
    }
}

}  // namespace engine
