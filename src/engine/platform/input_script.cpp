/*
 * Turns a JSON list of timed input events into calls on Input and on the caller's targets, and
 * turns single events back into JSON text. Load hands the file's bytes to Parse, which checks the
 * events through ReadEvent and replaces the caller's script only when the whole text is good. The
 * player then sorts event indices into a frame-timed and a time-timed list, with the deltas kept
 * apart. FrameDelta is asked before a frame starts and Play during it; both move cursors that only
 * go forward, so frames and seconds must not fall. The first event that cannot be played stops
 * Play for good.
 */
#include "engine/platform/input_script.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/number_text.h"
#include "engine/core/time.h"
#include "engine/platform/file_io.h"

namespace engine {
namespace {
using nlohmann::json;

// Seconds within this of an event's time count as reached, so that sums of a fixed delta do not
// miss an event by a rounding error.
constexpr double kTimeSlack = 1e-6;

bool ReadPair(const json& v, glm::dvec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<double>(), v[1].get<double>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The second finite check is needed after narrowing: 1e300 passes ReadPair as a double but becomes
// infinite as a float.
bool ReadFraction(const json& v, glm::vec2& out) {
    glm::dvec2 d;
    if (!ReadPair(v, d)) return false;
    out = glm::vec2(d);
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// ReadEvent uses this list both to count an event's kinds and to accept its keys. A new kind needs
// an entry here and its own branch in ReadEvent, because whatever no branch takes falls through to
// ReadPointer.
constexpr const char* kKinds[] = {"joystick", "key", "click", "pointer", "dt", "screen"};

// Expects that "key" is present, which ReadEvent has tested: operator[] on a const json does not
// check for a missing key.
std::string ReadKey(const json& e, InputScriptEvent& out) {
    out.kind = InputScriptEvent::Kind::Key;
    const json& k = e["key"];
    if (!k.is_string()) return "\"key\" is a key name such as \"O\"";
    out.key = KeyFromName(k.get_ref<const std::string&>());
    if (out.key == Key::None) return "unknown key \"" + k.get<std::string>() + "\"";
    // Without "action" the event keeps its default, Press. A value of another type, such as 1,
    // equals none of the strings and ends in the error.
    if (auto it = e.find("action"); it != e.end()) {
        if (*it == "down")
            out.keyAction = InputScriptEvent::KeyAction::Down;
        else if (*it == "up")
            out.keyAction = InputScriptEvent::KeyAction::Up;
        else if (*it != "press")
            return "\"action\" is \"press\", \"down\" or \"up\"";
    }
    return "";
}

std::string ReadPointer(const json& e, InputScriptEvent& out) {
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
    // The fractions must be finite but are not held to 0..1, so a position beyond the screen's
    // edge is accepted.
    if (!ReadPair(e["pos"], out.pos)) return "\"pos\" is [x, y] as fractions of the screen";
    if (auto it = e.find("id"); it != e.end()) {
        // The range is tested as long long before the value is narrowed to int, so a huge id
        // cannot wrap round into a valid one.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > Input::kMaxPointers)
            return "\"id\" is a finger: 0 (the mouse) to " + std::to_string(Input::kMaxPointers);
        out.pointerId = it->get<int>();
    }
    return "";
}

// Returns "" or what is wrong with the event.
std::string ReadEvent(const json& e, InputScriptEvent& out) {
    if (!e.is_object()) return "an event is an object";
    bool hasFrame = e.contains("frame"), hasAt = e.contains("at");
    // Equal flags mean both or neither was given; past this line hasFrame alone tells which timing
    // applies, and the other field keeps its -1.
    if (hasFrame == hasAt) return "give exactly one of \"frame\" or \"at\"";
    if (hasFrame) {
        // The upper bound keeps the frame number within a 32-bit int.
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
    // Each contains() adds 0 or 1, so an event with both "key" and "click" counts 2 and is
    // refused.
    for (const char* k : kKinds) kinds += e.contains(k);
    if (kinds != 1)
        return "give exactly one kind: \"joystick\", \"key\", \"click\", \"pointer\", \"dt\" or \"screen\"";
    // Refusing unknown keys turns a misspelt "acton" into an error; otherwise the event would
    // quietly play as a plain press.
    for (auto& [key, value] : e.items()) {
        bool known = key == "frame" || key == "at" || key == "pos" || key == "id" || key == "action";
        for (const char* k : kKinds) known = known || key == k;
        if (!known) return "unknown key \"" + key + "\"";
    }
    if (e.contains("pos") && !e.contains("pointer")) return "\"pos\" belongs to pointer events";
    if (e.contains("id") && !e.contains("pointer")) return "\"id\" belongs to pointer events";
    if (e.contains("action") && !e.contains("key")) return "\"action\" belongs to key events";
    if (auto it = e.find("joystick"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Joystick;
        // The optional stays empty, which PlayOne passes on as a release. [0, 0] is different: it
        // holds the stick at its centre.
        if (it->is_null()) return "";
        glm::vec2 dir;
        if (!ReadFraction(*it, dir)) return "\"joystick\" is [x, y] or null";
        // Each axis is limited by itself, so [1, 1] passes although its length is above 1.
        if (std::abs(dir.x) > 1 || std::abs(dir.y) > 1) return "joystick axes go from -1 to 1";
        out.joystick = dir;
        return "";
    }
    if (e.contains("key")) return ReadKey(e, out);
    if (auto it = e.find("click"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Click;
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            return "\"click\" is a widget name";
        out.widget = it->get<std::string>();
        return "";
    }
    if (auto it = e.find("dt"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Delta;
        // The delta is needed before the frame starts, when its time is not known yet.
        if (!hasFrame) return "a \"dt\" is timed by \"frame\"";
        // The upper bound is compared after rounding to float, the type dt is stored in, so the
        // value checked is the value played. The negated comparisons also refuse NaN.
        if (!it->is_number() || !(it->get<double>() >= 0) ||
            !(static_cast<float>(it->get<double>()) <= Time::kDefaultMaximumDelta))
            return std::string("\"dt\" is the frame's seconds, 0 to ") + Time::kDefaultMaximumDeltaText +
                   " (the longest frame the game plays)";
        out.dt = it->get<float>();
        return "";
    }
    if (auto it = e.find("screen"); it != e.end()) {
        out.kind = InputScriptEvent::Kind::Screen;
        glm::vec2 size;
        if (!ReadFraction(*it, size) || !(size.x >= 1) || !(size.y >= 1) || size.x > 65536 || size.y > 65536)
            return "\"screen\" is [width, height] in pixels, each 1 to 65536";
        out.screen = size;
        return "";
    }
    // Exactly one kind was counted and the five others have returned above, so "pointer" is
    // present.
    return ReadPointer(e, out);
}
}  // namespace

bool InputScript::Load(const std::string& file, InputScript& out, std::string& error) {
    // Only a regular file: a device or a pipe (/dev/zero) would be read without end.
    const FileRead read = ReadFile(file, kMaxFileBytes);
    switch (read.status) {
        case FileRead::Status::Ok:
            break;
        case FileRead::Status::Missing:
            error = "input script " + file + ": cannot read the file: there is none";
            return false;
        case FileRead::Status::TooLarge:
            error = "input script " + file + ": larger than the limit of " + std::to_string(kMaxFileBytes >> 20) +
                    " MiB for an input script or recording";
            return false;
        case FileRead::Status::Failed:
            error = "input script " + file + ": cannot read the file: " + read.error;
            return false;
    }
    // The view points into read.bytes, which lives until this return; Parse copies what it keeps
    // into strings of its own.
    return Parse(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), file, out,
                 error);
}

// Works on a local script and stops at the first broken event. On failure out is left as it was;
// on success error is not touched, so callers go by the return value.
bool InputScript::Parse(std::string_view text, const std::string& file, InputScript& out,
                        std::string& error) {
    json doc;
    if (auto bad = ParseJson(text, doc)) {
        error = "input script " + file + ": bad JSON: " + bad->Describe(text);
        return false;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = "input script " + file + ": expected {\"events\": [...]}";
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "events" && key != "recording") {
            error = "input script " + file + ": unknown key \"" + key + "\"";
            return false;
        }
    InputScript script;
    script.file_ = file;
    if (auto it = doc.find("recording"); it != doc.end()) {
        if (!it->is_object()) {
            error = "input script " + file + ": \"recording\" is an object";
            return false;
        }
        // The object is kept as text without looking inside. An empty object gives "{}", so
        // header() still tells it from a script with no recording.
        script.header_ = it->dump();
    }
    const json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        InputScriptEvent e;
        // Indices start at 0, in messages too: the second event of the list is reported as "event
        // 1".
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

std::string InputScript::EventText(const InputScriptEvent& e) {
    json j = json::object();
    // A frame of 0 or more marks a frame-timed event; -1 means that `at` holds the time.
    if (e.frame >= 0)
        j["frame"] = e.frame;
    else
        j["at"] = e.at;
    switch (e.kind) {
        case InputScriptEvent::Kind::Joystick:
            // Floats go through ShortestDouble because plain widening shows their rounding: 0.016f
            // would print as 0.01600000075995922. The pointer's pos is a double already and is
            // written as it stands.
            j["joystick"] = e.joystick
                                ? json::array({ShortestDouble(e.joystick->x), ShortestDouble(e.joystick->y)})
                                : json(nullptr);
            break;
        case InputScriptEvent::Kind::Key:
            j["key"] = std::string(KeyName(e.key));
            // Fields that hold their default, here Press and below the mouse's id, are left out;
            // ReadEvent leaves the same defaults when they are missing.
            if (e.keyAction != InputScriptEvent::KeyAction::Press)
                j["action"] = e.keyAction == InputScriptEvent::KeyAction::Down ? "down" : "up";
            break;
        case InputScriptEvent::Kind::Click:
            j["click"] = e.widget;
            break;
        case InputScriptEvent::Kind::Pointer:
            j["pointer"] = e.pointer == InputScriptEvent::PointerAction::Down   ? "down"
                           : e.pointer == InputScriptEvent::PointerAction::Move ? "move"
                                                                                : "up";
            j["pos"] = json::array({e.pos.x, e.pos.y});
            if (e.pointerId != Input::kMousePointer) j["id"] = e.pointerId;
            break;
        case InputScriptEvent::Kind::Delta:
            j["dt"] = ShortestDouble(e.dt);
            break;
        case InputScriptEvent::Kind::Screen:
            j["screen"] = json::array({ShortestDouble(e.screen.x), ShortestDouble(e.screen.y)});
            break;
    }
    return j.dump();
}

InputScriptPlayer::InputScriptPlayer(InputScript script, Targets targets)
    : script_(std::move(script)), targets_(std::move(targets)) {
    // Reads the member, since the parameter has been moved from. The lists hold indices into this
    // vector, so its order must not change afterwards.
    const auto& events = script_.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Deltas go into neither index list, so finished() does not wait for them. ReadEvent
        // requires "frame" for a delta, so the frame stored here is a real one.
        if (events[i].kind == InputScriptEvent::Kind::Delta)
            deltas_.emplace_back(events[i].frame, events[i].dt);
        else
            (events[i].frame >= 0 ? byFrame_ : byTime_).push_back(i);
    }
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [&](std::size_t a, std::size_t b) { return events[a].frame < events[b].frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [&](std::size_t a, std::size_t b) { return events[a].at < events[b].at; });
    // Of two deltas for one frame the later in the file wins, as it would played in order.
    std::stable_sort(deltas_.begin(), deltas_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Besides giving the message, a non-empty error_ is the flag that makes later Play calls return
// false.
void InputScriptPlayer::Fail(const InputScriptEvent& e, const std::string& why) {
    error_ =
        "input script " + script_.file() + ": event " + std::to_string(e.index) + " " + e.text + ": " + why;
}

// Steps past every delta that has come due and keeps the last. With (0, 0.016) and (40, 0.021),
// frames 0 to 39 get 0.016 and frames from 40 on get 0.021. A jump from frame 10 to 50 still picks
// up the one at 40.
std::optional<float> InputScriptPlayer::FrameDelta(int frame) {
    while (nextDelta_ < deltas_.size() && deltas_[nextDelta_].first <= frame) delta_ = deltas_[nextDelta_++].second;
    return delta_;
}

bool InputScriptPlayer::Play(int frame, double seconds) {
    if (!error_.empty()) return false;
    const auto& events = script_.events();
    due_.clear();
    // The comparison is <=, so events of a frame number that was skipped play late instead of
    // being lost.
    while (nextByFrame_ < byFrame_.size() && events[byFrame_[nextByFrame_]].frame <= frame)
        due_.push_back(byFrame_[nextByFrame_++]);
    // Ten deltas of 0.1 can add up to 0.9999999999999999; with the slack, an event at 1.0 still
    // plays in that frame.
    while (nextByTime_ < byTime_.size() && seconds + kTimeSlack >= events[byTime_[nextByTime_]].at)
        due_.push_back(byTime_[nextByTime_++]);
    // Indices are file positions, so sorting them merges the two lists back into file order: with
    // event 4 due by frame and event 2 due by time, 2 plays first.
    std::sort(due_.begin(), due_.end());
    for (std::size_t i : due_)
        if (!PlayOne(events[i])) return false;
    return true;
}

bool InputScriptPlayer::PlayOne(const InputScriptEvent& e) {
    switch (e.kind) {
        case InputScriptEvent::Kind::Key:
            // Press passes both tests, so the key goes down and up within one frame; Down passes
            // only the first and Up only the second.
            if (e.keyAction != InputScriptEvent::KeyAction::Up) Input::PressKey(e.key);
            if (e.keyAction != InputScriptEvent::KeyAction::Down) Input::ReleaseKey(e.key);
            return true;
        case InputScriptEvent::Kind::Delta:
            return true;
        case InputScriptEvent::Kind::Screen:
            Input::SetScreenSize(e.screen);
            return true;
        case InputScriptEvent::Kind::Joystick:
            // The target is tested before the call because calling an empty std::function throws.
            // A missing target and one that returns false give the same message.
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
            // The screen size is read when the event plays, so a "screen" event earlier in the
            // same frame already counts. The product is taken in double and narrowed last: [0.5,
            // 0.8] on 1000 x 500 gives (500, 400).
            const glm::vec2 px(e.pos * glm::dvec2(Input::screenSize()));
            if (e.pointer == InputScriptEvent::PointerAction::Down)
                Input::PointerDown(e.pointerId, px);
            else if (e.pointer == InputScriptEvent::PointerAction::Move)
                Input::PointerMove(e.pointerId, px);
            else
                Input::PointerUp(e.pointerId, px);
            return true;
        }
    }
    return true;
}

}  // namespace engine
