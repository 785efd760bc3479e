#pragma once
// Floats to and from text the way std::from_chars/to_chars do it (no locale, no leading '+' or
// space, the whole text or nothing), also where the standard library lacks their float forms (the
// browser build's libc++).
#include <string_view>

namespace engine {

// The whole of `text` as a float; false when it is not one, or out of range.
bool ReadFloatText(std::string_view text, float& out);

// The double with the fewest digits that reads back to the same float: 0.02 for 0.02f, not its
// binary expansion.
double ShortestDouble(float f);

}  // namespace engine
