/*
 * Reads settings.json into a Settings, writes it back, and keeps one copy for the run. Load passes
 * the file's text to FromJson, which starts from the defaults and overwrites only what proves
 * usable, so one bad value does not cost the others. Current fills the shared copy on first use,
 * and changes made through it reach the disk only when Save is called. Load and Save turn standard
 * exceptions into a logged warning.
 */
#include "game/data/settings.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/camera/camera_shake.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_io.h"

namespace client {
namespace {

using nlohmann::json;

// A settings file is a few hundred bytes; anything this big is not one.
constexpr std::size_t kMaxBytes = 64 * 1024;
// Hint names are short words; a file listing more than this is not ours.
constexpr std::size_t kMaxHints = 64;

// Empty means not loaded yet: Current fills it and Forget empties it.
std::optional<Settings>& Held() {
    static std::optional<Settings> held;
    return held;
}

// Leaves `out` as it was when the key is absent or not a boolean, so the caller's default
// survives. Numbers and strings are not converted.
void ReadSwitch(const json& root, const char* key, bool& out, std::string& problem) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else if (problem.empty())
        problem = std::string("\"") + key + "\" is not true or false";
}

void ReadHints(const json& root, std::vector<std::string>& out, std::string& problem) {
    const auto it = root.find("hintsSeen");
    if (it == root.end()) return;
    if (!it->is_array()) {
        if (problem.empty()) problem = "\"hintsSeen\" is not a list";
        return;
    }
    for (const json& hint : *it) {
        // Skips the bad entry but keeps going: ["a", 5, "a", "b"] gives a and b, with 5 reported.
        // Once kMaxHints names are kept, any further entry is reported, even a repeat.
        if (!hint.is_string() || out.size() >= kMaxHints) {
            if (problem.empty()) problem = "\"hintsSeen\" holds something other than a few names";
            continue;
        }
        if (std::find(out.begin(), out.end(), hint.get<std::string>()) == out.end())
            out.push_back(hint.get<std::string>());
    }
}

}  // namespace

bool Settings::HintSeen(std::string_view hint) const {
    return std::find(hintsSeen.begin(), hintsSeen.end(), hint) != hintsSeen.end();
}

// Changes only the object in memory; the caller has to Save for the hint to stay seen in the next
// run.
bool Settings::MarkHintSeen(std::string_view hint) {
    if (HintSeen(hint)) return false;
    hintsSeen.emplace_back(hint);
    return true;
}

Settings Settings::FromJson(std::string_view text, std::string& problem) {
    Settings s;
    problem.clear();
    // The final false turns off parse exceptions, so malformed text comes back as a discarded
    // value.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        problem = "it is not JSON";
        return s;
    }
    if (!root.is_object()) {
        problem = "it is not a JSON object";
        return s;
    }
    // The first problem found is kept: with "sound": 1 and "music": "no", only sound is reported,
    // though both stay true.
    ReadSwitch(root, "sound", s.sound, problem);
    ReadSwitch(root, "music", s.music, problem);
    ReadSwitch(root, "cameraShake", s.cameraShake, problem);
    ReadHints(root, s.hintsSeen, problem);
    return s;
}

std::string Settings::ToJson() const {
    const json root = {
        {"sound", sound}, {"music", music}, {"cameraShake", cameraShake}, {"hintsSeen", hintsSeen}};
    return root.dump(1) + "\n";
}

std::string Settings::Path() {
    return engine::DataFolder::Path() + "/" + std::string(kFileName);
}

Settings Settings::Load() {
    // Declared outside the try so that the handler can name the file; still empty there if Path()
    // itself threw.
    std::string path;
    try {
        path = Path();
        const engine::FileRead read = engine::ReadFile(path, kMaxBytes);
        // No file yet is a normal state, so it is not logged.
        if (read.status == engine::FileRead::Status::Missing) return {};
        if (read.status != engine::FileRead::Status::Ok) {
            engine::Log::Warning("Settings| " + path + " cannot be read (" + read.error +
                                 "); the defaults hold");
            return {};
        }
        std::string problem;
        const std::string text(read.bytes.begin(), read.bytes.end());
        Settings s = FromJson(text, problem);
        if (!problem.empty())
            engine::Log::Warning("Settings| " + path + ": " + problem +
                                 "; the defaults hold for what it lacks");
        return s;
    } catch (const std::exception& e) {
        engine::Log::Warning("Settings| " + (path.empty() ? std::string("settings.json") : path) +
                             " cannot be read: " + e.what() + "; the defaults hold");
        return {};
    }
}

bool Settings::Save() const {
    try {
        // Inside the try because dump throws on text that is not valid UTF-8.
        const std::string text = ToJson();
        const std::string folder = engine::DataFolder::Path();
        engine::CreateFolders(folder);
        engine::WriteFileAtomically(folder + "/" + std::string(kFileName),
                                    {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Settings| not saved: ") + e.what());
        return false;
    }
}

Settings& Settings::Current() {
    std::optional<Settings>& held = Held();
    // Load returns defaults on failure, so a failed read is held too and not retried until Forget.
    if (!held) held = Load();
    return *held;
}

// Destroys the held object: references from an earlier Current() dangle afterwards, and unsaved
// changes are lost.
void Settings::Forget() {
    Held().reset();
}

// Copies the values as they are now; a switch flipped later needs another call.
void ApplySettings(const Settings& settings) {
    engine::Audio::SetEffectsOn(settings.sound);
    engine::Music::Global().enabled = settings.music;
    engine::CameraShake::Global().enabled = settings.cameraShake;
}

}  // namespace client
