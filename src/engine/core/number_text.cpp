/*
 * Converts floats to and from text through one of two implementations, chosen by whether the
 * standard library announces its float forms of from_chars and to_chars. The fallback imitates
 * them with strtof, snprintf and checks of its own. In both, `out` is written only on success, so
 * a caller's default survives a failed read.
 */
#include "engine/core/number_text.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars)
bool ReadFloatText(std::string_view text, float& out) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

double ShortestDouble(float f) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    double d = 0;
    std::from_chars(text, end, d);
    return d;
}
#else
bool ReadFloatText(std::string_view text, float& out) {
    if (text.empty()) return false;
    // from_chars takes no sign but '-', no spaces and no hex prefix; strtof takes them all.
    const std::string_view digits = text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || digits[0] == '+' || digits[0] == ' ' || digits[0] == '\t' || digits[0] == '\n')
        return false;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    // strtof needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so a stale ERANGE would reject
    // good text.
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

double ShortestDouble(float f) {
    char text[32];
    // Nine significant digits bring any finite float back, so the loop ends at the shortest text
    // that does: 0.02f already matches at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(text, nullptr) == f) break;
    }
    return std::strtod(text, nullptr);
}
#endif

}  // namespace engine
