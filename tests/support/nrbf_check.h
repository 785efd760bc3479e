#pragma once
// What must hold for any bytes given to the save reader; shared by the fuzzer and the replay of
// its corpus in the tests. Returns the broken rule, or "" when all hold.
#include <span>
#include <string>

#include "game/data/game_saves.h"
#include "game/util/nrbf_reader.h"

namespace testing_support {

inline std::string CheckSaveBytes(std::span<const std::uint8_t> bytes) {
    client::nrbf::ReadResult read = client::nrbf::Read(bytes);
    if (!read.ok) return read.error.empty() ? "a failed read gave no reason" : "";
    const client::nrbf::Graph& g = read.graph;
    if (!g.Root()) return "a read graph has no root";
    for (const auto& object : g.objects)
        if (object.IsInstance() &&
            object.members.size() != g.classes[object.classIndex].memberNames.size())
            return "an object's values do not match its class";

    std::string error;
    auto saves = client::GameSaves::FromNrbf(g, error);
    if (!saves) return error.empty() ? "refused saves gave no reason" : "";
    // Whatever we accept, we write back in a form we read as the same saves.
    client::nrbf::ReadResult again = client::nrbf::Read(saves->ToNrbf());
    if (!again.ok) return "our own bytes do not read: " + again.error;
    auto back = client::GameSaves::FromNrbf(again.graph, error);
    if (!back || !(*back == *saves)) return "saves do not survive writing and reading back";
    return "";
}

}  // namespace testing_support
