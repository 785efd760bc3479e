#pragma once
// The project configuration asset (content/config.json), read-only at run time. Both startup
// components reference it; it holds the level list and the delays of the end screens.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/field_range.h"

namespace client {

struct LevelConfig {
    int maxLevel = 0;  // the number of level scenes "lvl0" .. "lvl{maxLevel-1}"; must be at least 1
};

// What maxLevel may be: at least one level, and few enough that every scene can be named at load.
inline constexpr engine::Range<int> kLevelCountRange{1, 1000};

struct Config {
    std::string bodyParticles;                 // template name; no system of the schedule reads it
    std::unique_ptr<LevelConfig> levelConfig;  // empty when the file has none
    float delayShowWinScreen = 2;              // seconds from the win until the win screen shows
    float delayShowFailScreen = 2;             // seconds from the hero's death until the fail screen shows
};

// A configuration file that cannot be used; the message names the file and the place in it.
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a configuration from JSON text; `file` only names the source in errors. Fields left out
// keep their defaults, but a levelConfig needs its maxLevel; unknown fields, values of the wrong
// type and values out of their range are errors.
Config ParseConfig(const std::string& text, const std::string& file);
Config LoadConfig(const std::string& path);

}  // namespace client
