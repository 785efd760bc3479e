#include "engine/platform/input_script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
using nlohmann::json;

// Seconds within this of an event's time count as reached, so that sums of a fixed delta do not
// miss an event by a rounding error.
constexpr double kTimeSlack = 1e-6;

bool ReadFraction(const json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Returns "" or what is wrong with the event.
std::string ReadEvent(const json& e, InputScriptEvent& out) {
    if (!e.is_object()) return "an event is an object";
    bool hasFrame = e.contains("frame"), hasAt = e.contains("at");
    if (hasFrame == hasAt) return "give exactly one of \"frame\" or \"at\"";
    if (hasFrame) {
        if (!e["frame"].is_number_integer() || e["frame"].get<long long>() < 0 ||
            e["frame"].get<long long>() > 1'000'000'000)
            return "\"frame\" must be a whole number of frames, 0 or more";
        out.frame = e["frame"].get<int>();
    } else {
        if (!e["at"].is_number() || !(e["at"].get<double>() >= 0) || !std::isfinite(e["at"].get<double>()))
            return "\"at\" must be a number of seconds, 0 or more";
        out.at = e["at"].get<double>();
    }
    int kinds = 0;
    for (const char* k : {"joystick", "key", "click", "pointer"}) kinds += e.contains(k);
    if (kinds != 1) return "give exactly one kind: \"joystick\", \"key\", \"click\" or \"pointer\"";
    for (auto& [key, value] : e.items())
        if (key != "frame" && key != "at" && key != "joystick" && key != "key" && key != "click" &&
            key != "pointer" && key != "pos")
            return "unknown key \"" + key + "\"";
    if (e.contains("pos") && !e.contains("pointer")) return "\"pos\" belongs to pointer events";
    if (auto it = e.find("joystick"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Joystick;
        if (it->is_null()) return "";
        glm::vec2 dir;
        if (!ReadFraction(*it, dir)) return "\"joystick\" is [x, y] or null";
        if (std::abs(dir.x) > 1 || std::abs(dir.y) > 1) return "joystick axes go from -1 to 1";
        out.joystick = dir;
        return "";
    }
    if (auto it = e.find("key"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Key;
        if (!it->is_string()) return "\"key\" is a key name such as \"O\"";
        out.key = KeyFromName(it->get_ref<const std::string&>());
        if (out.key == Key::None) return "unknown key \"" + it->get<std::string>() + "\"";
        return "";
    }
    if (auto it = e.find("click"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Click;
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            return "\"click\" is a widget name";
        out.widget = it->get<std::string>();
        return "";
    }
    const json& p = e["pointer"];
    out.kind = InputScriptEvent::Kind::Pointer;
    if (p == "down")
        out.pointer = InputScriptEvent::PointerAction::Down;
    else if (p == "move")
        out.pointer = InputScriptEvent::PointerAction::Move;
    else if (p == "up")
        out.pointer = InputScriptEvent::PointerAction::Up;
    else
        return "\"pointer\" is \"down\", \"move\" or \"up\"";
    if (!e.contains("pos")) return "a pointer event needs \"pos\": [x, y] as fractions of the screen";
    if (!ReadFraction(e["pos"], out.pos)) return "\"pos\" is [x, y] as fractions of the screen";
    return "";
}
}  // namespace

bool InputScript::Load(const std::string& file, InputScript& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "input script " + file + ": cannot read the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, out, error);
}

bool InputScript::Parse(std::string_view text, const std::string& file, InputScript& out,
                        std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too large to hold
        error = "input script " + file + ": bad JSON: " + e.what();
        return false;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = "input script " + file + ": expected {\"events\": [...]}";
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "events") {
            error = "input script " + file + ": unknown key \"" + key + "\"";
            return false;
        }
    InputScript script;
    script.file_ = file;
    const json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        InputScriptEvent e;
        e.index = static_cast<int>(i);
        e.text = events[i].dump();
        std::string why = ReadEvent(events[i], e);
        if (!why.empty()) {
            error = "input script " + file + ": event " + std::to_string(i) + " " + e.text + ": " + why;
            return false;
        }
        script.events_.push_back(std::move(e));
    }
    out = std::move(script);
    return true;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, Targets targets)
    : script_(std::move(script)), targets_(std::move(targets)), done_(script_.events().size(), false) {}

void InputScriptPlayer::Fail(const InputScriptEvent& e, const std::string& why) {
    error_ =
        "input script " + script_.file() + ": event " + std::to_string(e.index) + " " + e.text + ": " + why;
}

bool InputScriptPlayer::Play(int frame, double seconds) {
    if (!error_.empty()) return false;
    for (std::size_t i = 0; i < script_.events().size(); ++i) {
        if (done_[i]) continue;
        const InputScriptEvent& e = script_.events()[i];
        bool due = e.frame >= 0 ? frame >= e.frame : seconds + kTimeSlack >= e.at;
        if (!due) continue;
        done_[i] = true;
        ++played_;
        if (!PlayOne(e)) return false;
    }
    return true;
}

bool InputScriptPlayer::PlayOne(const InputScriptEvent& e) {
    switch (e.kind) {
        case InputScriptEvent::Kind::Key:
            Input::PressKey(e.key);
            Input::ReleaseKey(e.key);
            return true;
        case InputScriptEvent::Kind::Joystick:
            if (!targets_.joystick || !targets_.joystick(e.joystick)) {
                Fail(e, "there is no joystick on screen");
                return false;
            }
            return true;
        case InputScriptEvent::Kind::Click: {
            std::string why = targets_.click ? targets_.click(e.widget) : "no widgets";
            if (!why.empty()) {
                Fail(e, "cannot click \"" + e.widget + "\": " + why);
                return false;
            }
            return true;
        }
        case InputScriptEvent::Kind::Pointer: {
            glm::vec2 px = e.pos * Input::screenSize();
            if (e.pointer == InputScriptEvent::PointerAction::Down)
                Input::PointerDown(Input::kMousePointer, px);
            else if (e.pointer == InputScriptEvent::PointerAction::Move)
                Input::PointerMove(Input::kMousePointer, px);
            else
                Input::PointerUp(Input::kMousePointer, px);
            return true;
        }
    }
    return true;
}

}  // namespace engine
