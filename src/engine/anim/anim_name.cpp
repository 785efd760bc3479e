/*
 * Keeps one process-wide table that numbers distinct strings from 0 in the order they are first
 * interned. Nothing is removed from it, so an id stays good once handed out.
 */
#include "engine/anim/anim_name.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace engine {
namespace {
// Together with std::equal_to<>, lets find() take a string_view without building a std::string for
// the lookup.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    // A deque keeps every string at its address, so text() references stay valid.
    std::deque<std::string> texts;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids;
};

Table& table() {
    static Table t;
    return t;
}
}  // namespace

AnimName AnimName::Intern(std::string_view text) {
    Table& t = table();
    if (auto it = t.ids.find(text); it != t.ids.end()) return AnimName(it->second);
    // The id is also the index in texts: with two names stored, the third gets id 2 and lands in
    // texts[2], where text() looks.
    int id = static_cast<int>(t.texts.size());
    t.texts.emplace_back(text);
    t.ids.emplace(t.texts.back(), id);
    return AnimName(id);
}

AnimName AnimName::Find(std::string_view text) {
    Table& t = table();
    auto it = t.ids.find(text);
    return it == t.ids.end() ? AnimName() : AnimName(it->second);
}

const std::string& AnimName::text() const {
    static const std::string kNone = "<none>";
    return valid() ? table().texts[static_cast<std::size_t>(id_)] : kNone;
}

int AnimName::Count() {
    return static_cast<int>(table().texts.size());
}

}  // namespace engine
