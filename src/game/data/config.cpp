/*
 * Turns JSON text into a checked Config and throws a ConfigError at the first problem found.
 * LoadConfig reads the whole file and passes its text to ParseConfig, which refuses unknown keys
 * before it reads a value and leaves the default in place for an absent field. The helpers share
 * no state; the file and place strings handed down to them serve only the messages.
 */
#include "game/data/config.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace client {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
    throw ConfigError(file + ": " + place + ": " + what);
}

void CheckKeys(const json& object, std::initializer_list<const char*> known, const std::string& file,
               const std::string& place) {
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        // At the top level `place` is empty and the key stands alone; a stray "min" inside
        // levelConfig is reported as "levelConfig.min".
        if (!ok) Fail(file, place.empty() ? key : place + "." + key, "unknown field");
    }
}

// Seconds of a delay: up to an hour.
constexpr engine::Range<double> kDelayRange{0.0, 3600.0};

float ReadSeconds(const json& v, const std::string& file, const std::string& place) {
    if (!v.is_number()) Fail(file, place, "expected a number of seconds");
    // The double is checked before it is narrowed to float, so rounding cannot carry a value
    // across a limit.
    if (std::string why = kDelayRange.Check(v.get<double>()); !why.empty()) Fail(file, place, why);
    return static_cast<float>(v.get<double>());
}

int ReadInt(const json& v, const engine::Range<int>& range, const std::string& file,
            const std::string& place) {
    // 3.0 is refused as well: the JSON library stores it as floating point.
    if (!v.is_number_integer()) Fail(file, place, "expected an integer");
    // Compared as written, not as the int it would narrow to (2^40 is not 0).
    const bool huge =
        v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(range.max);
    // `huge` has to come first: 18446744073709551615 read as long long would turn into -1. A
    // negative number is not stored as unsigned, so it passes `huge` and fails against range.min.
    const bool fits = !huge && v.get<long long>() >= range.min && v.get<long long>() <= range.max;
    if (!fits) Fail(file, place, v.dump() + range.OutOfRange());
    return v.get<int>();
}

}  // namespace

Config ParseConfig(const std::string& text, const std::string& file) {
    json root;
    if (auto bad = engine::ParseJson(text, root))
        Fail(file, engine::LineAndColumn(text, bad->byte), "not valid JSON: " + bad->message);
    if (!root.is_object()) Fail(file, "top level", "expected an object");
    CheckKeys(root, {"bodyParticles", "levelConfig", "delayShowWinScreen", "delayShowFailScreen"}, file, "");

    Config config;
    if (auto it = root.find("bodyParticles"); it != root.end() && !it->is_null()) {
        if (!it->is_string()) Fail(file, "bodyParticles", "expected a template name");
        config.bodyParticles = it->get<std::string>();
    }
    if (auto it = root.find("levelConfig"); it != root.end() && !it->is_null()) {
        if (!it->is_object()) Fail(file, "levelConfig", "expected an object");
        CheckKeys(*it, {"maxLevel"}, file, "levelConfig");
        config.levelConfig = std::make_unique<LevelConfig>();
        auto m = it->find("maxLevel");
        // There is no default to fall back on: the struct's 0 lies outside kLevelCountRange.
        if (m == it->end()) Fail(file, "levelConfig.maxLevel", "missing: the number of level scenes");
        config.levelConfig->maxLevel = ReadInt(*m, kLevelCountRange, file, "levelConfig.maxLevel");
    }
    // Null does not count as absent here, unlike in the two fields above: ReadSeconds refuses it
    // as not a number.
    if (auto it = root.find("delayShowWinScreen"); it != root.end())
        config.delayShowWinScreen = ReadSeconds(*it, file, "delayShowWinScreen");
    if (auto it = root.find("delayShowFailScreen"); it != root.end())
        config.delayShowFailScreen = ReadSeconds(*it, file, "delayShowFailScreen");
    return config;
}

Config LoadConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(path + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseConfig(text.str(), path);
}

}  // namespace client
