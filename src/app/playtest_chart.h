#pragma once
// The playtest's chart as an SVG picture: by level, the median time as a bar (the worst as a tick
// above it) on the left scale and the win rate as a dot on the right one.
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// `playtest` is the command's JSON ({"levels": [{"scene", "summary": {...}}, ...]}).
std::string PlaytestChart(const nlohmann::ordered_json& playtest);

}  // namespace app
