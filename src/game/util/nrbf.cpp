/*
 * Lookups over a graph that has been read: objects by id through the sorted index, and class names
 * and member values through an object's class index.
 */
#include "game/util/nrbf.h"

#include <algorithm>

namespace client::nrbf {

const Object* Graph::Find(std::int32_t id) const {
    auto it = std::lower_bound(
        index.begin(), index.end(), id,
        [](const std::pair<std::int32_t, std::size_t>& e, std::int32_t v) { return e.first < v; });
    // lower_bound stops at the first id not below the one sought: with ids 1, 4 and 7, a search
    // for 5 stops at 7 and gives nullptr.
    if (it == index.end() || it->first != id) return nullptr;
    return &objects[it->second];
}

std::string_view Graph::ClassName(const Object& object) const {
    if (!object.IsInstance()) return {};
    return classes[static_cast<std::size_t>(object.classIndex)].name;
}

const Value* Graph::Member(const Object& object, std::string_view name) const {
    if (!object.IsInstance()) return nullptr;
    const ClassInfo& info = classes[static_cast<std::size_t>(object.classIndex)];
    for (std::size_t i = 0; i < info.memberNames.size(); ++i)
        if (info.memberNames[i] == name) return &object.members[i];
    return nullptr;
}

}  // namespace client::nrbf
