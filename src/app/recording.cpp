/*
 * Records the input of a running game as JSON text that can be played back, and checks the header
 * of such a text when it is read. Attach hooks the recorder into the frame loop, the input and the
 * on-screen controls; BeginFrame stamps each frame while the listeners pass their events to Note,
 * which numbers them by frame. Text cuts the kept frames to the wanted length and moves them to
 * start at frame 0, Write saves that, and WriteErrorReplay keeps the last few for errors. times_
 * and events_ share one frame numbering through firstFrame_, so they have to be trimmed together.
 */
#include "app/recording.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "app/controls.h"
#include "engine/core/input.h"
#include "engine/core/json_text.h"
#include "engine/core/time.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_io.h"

namespace app {
namespace {
using nlohmann::json;
using engine::InputScriptEvent;

constexpr const char* kErrorReplayName = "last-error-replay";
// The newest and this many older ones.
constexpr int kOlderErrorReplays = 2;

json SaveToJson(const std::optional<client::LevelState>& save) {
    if (!save) return nullptr;
    return {{"currentLevel", save->currentLevel},
            {"levelSeq", save->levelSeq ? json(*save->levelSeq) : json(nullptr)}};
}

// ReadHeader refuses unknown keys, so a key added here has to be added there as well, or new
// recordings are not read back.
json HeaderToJson(const RecordingHeader& h) {
    return {{"game", "Echo Army"},
            {"version", h.version},
            {"content", h.content},
            {"seed", h.seed ? json(*h.seed) : json(nullptr)},
            {"scene", h.scene},
            {"save", SaveToJson(h.save)},
            {"screen", {h.screen.x, h.screen.y}},
            {"frames", h.frames},
            {"fromFrame", h.fromFrame}};
}

// Returns "" or what is wrong with the field.
std::string ReadSave(const json& v, std::optional<client::LevelState>& out) {
    if (v.is_null()) return "";
    if (!v.is_object()) return "\"save\" is {\"currentLevel\": N, \"levelSeq\": [...] or null} or null";
    client::LevelState s;
    for (auto& [key, value] : v.items()) {
        if (key == "currentLevel") {
            // Checked as a long long before it is narrowed. A whole number too big even for that,
            // such as 2^63, comes out negative and is refused too.
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > INT32_MAX)
                return "\"save\".\"currentLevel\" is a whole number, 0 or more";
            s.currentLevel = value.get<std::int32_t>();
        } else if (key == "levelSeq") {
            if (value.is_null()) continue;
            if (!value.is_array()) return "\"save\".\"levelSeq\" is a list of level numbers or null";
            std::vector<std::int32_t> seq;
            for (const json& n : value) {
                if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 100000)
                    return "\"save\".\"levelSeq\" holds level numbers, 0 or more";
                seq.push_back(n.get<std::int32_t>());
            }
            s.levelSeq = std::move(seq);
        } else {
            return "unknown key \"save\".\"" + key + "\"";
        }
    }
    // Handed over only once all keys have passed, so a bad save leaves out alone.
    out = std::move(s);
    return "";
}

std::string ReadHeader(const json& doc, RecordingHeader& h) {
    // The other keys may be left out and keep the header's defaults. A document that is not an
    // object contains none of these and ends here as well.
    for (const char* required : {"version", "content", "screen", "frames"})
        if (!doc.contains(required)) return std::string("\"") + required + "\" is missing";
    for (auto& [key, v] : doc.items()) {
        if (key == "game") {
            if (v != "Echo Army") return "\"game\" is not \"Echo Army\": not a recording of this game";
        } else if (key == "version" || key == "content" || key == "scene") {
            if (!v.is_string()) return "\"" + key + "\" is text";
            (key == "version" ? h.version : key == "content" ? h.content : h.scene) = v.get<std::string>();
        } else if (key == "seed") {
            if (!v.is_null() && !v.is_number_unsigned()) return "\"seed\" is a whole number, 0 or more, or null";
            if (!v.is_null()) h.seed = v.get<std::uint64_t>();
        } else if (key == "save") {
            if (std::string why = ReadSave(v, h.save); !why.empty()) return why;
        } else if (key == "screen") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !(v[0] >= 64) ||
                !(v[1] >= 64) || !(v[0] <= 16384) || !(v[1] <= 16384))
                return "\"screen\" is [width, height] in pixels, each 64 to 16384";
            h.screen = {v[0].get<float>(), v[1].get<float>()};
        } else if (key == "frames" || key == "fromFrame") {
            // The limit fits a 32-bit int, whose largest value is 2147483647, so the get<int>
            // below loses nothing.
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 2'000'000'000)
                return "\"" + key + "\" is a whole number of frames, 0 or more";
            (key == "frames" ? h.frames : h.fromFrame) = v.get<int>();
        } else {
            return "unknown key \"" + key + "\"";
        }
    }
    return "";
}
}  // namespace

bool ReadRecordingHeader(const std::string& text, const std::string& file, RecordingHeader& out,
                         std::string& error) {
    RecordingHeader h;
    std::string why;
    json doc;
    if (auto bad = engine::ParseJson(text, doc)) {
        why = bad->Describe(text);
    } else {
        try {
            why = ReadHeader(doc, h);
        } catch (const json::exception& e) {  // a value of a type its reader does not take
            why = e.what();
        }
    }
    if (!why.empty()) {
        error = "recording " + file + ": \"recording\": " + why;
        return false;
    }
    out = std::move(h);
    return true;
}

InputRecorder::InputRecorder(RecordingHeader header, bool keepAll) : header_(std::move(header)), keepAll_(keepAll) {}

// Both listeners capture this, so they are taken off before the object goes; input that comes
// later would otherwise call into freed memory.
InputRecorder::~InputRecorder() {
    engine::Input::SetFillListener({});
    controls::SetListener({});
}

void InputRecorder::Attach(engine::FrameLoop& loop) {
    // Before every producer of the frame's input.
    loop.Add(engine::Phase::Input, "recording", [this] { BeginFrame(); }, -1000);
    engine::Input::SetFillListener([this](const engine::InputFill& fill) {
        InputScriptEvent e;
        using Kind = engine::InputFill::Kind;
        switch (fill.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                e.kind = InputScriptEvent::Kind::Key;
                e.key = fill.key;
                e.keyAction = fill.kind == Kind::KeyDown ? InputScriptEvent::KeyAction::Down
                                                         : InputScriptEvent::KeyAction::Up;
                break;
            case Kind::Screen:
                e.kind = InputScriptEvent::Kind::Screen;
                e.screen = fill.position;
                break;
            default:
                e.kind = InputScriptEvent::Kind::Pointer;
                e.pointer = fill.kind == Kind::PointerDown   ? InputScriptEvent::PointerAction::Down
                            : fill.kind == Kind::PointerMove ? InputScriptEvent::PointerAction::Move
                                                             : InputScriptEvent::PointerAction::Up;
                // Positions are kept as a part of the screen: (480, 270) on a 1920x1080 screen
                // becomes (0.25, 0.25).
                e.pointerId = fill.pointer;
                // In double, so that the same screen size gives back the same pixel.
                e.pos = glm::dvec2(fill.position) / glm::dvec2(engine::Input::screenSize());
                break;
        }
        Note(std::move(e));
    });
    controls::Listener heard;
    heard.joystick = [this](std::optional<glm::vec2> direction) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::Kind::Joystick;
        e.joystick = direction;
        Note(std::move(e));
    };
    heard.click = [this](std::string_view widget) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::Kind::Click;
        e.widget = std::string(widget);
        Note(std::move(e));
    };
    controls::SetListener(std::move(heard));
}

void InputRecorder::Note(InputScriptEvent e) {
    // What comes before the first frame plays at its start.
    e.frame = std::max(engine::Time::frameCount(), 0);
    // Appended in frame order, which BeginFrame and Text rely on when they stop at the first event
    // of a later frame.
    events_.push_back(std::move(e));
}

void InputRecorder::BeginFrame() {
    // times_[i] is the time of frame firstFrame_ + i from here on.
    if (times_.empty()) firstFrame_ = engine::Time::frameCount();
    times_.push_back(engine::Time::unscaledTime());
    const float dt = engine::Time::unscaledDeltaTime();
    // The frame's length is noted only when it changes, so a steady run of equal frames costs one
    // event. It is compared exactly: a tiny difference must reach the replay too.
    if (!lastDelta_ || *lastDelta_ != dt) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::Kind::Delta;
        e.dt = dt;
        Note(std::move(e));
        lastDelta_ = dt;
    }
    if (keepAll_) return;
    // A second more than the tail needs, so that a tail of exactly kKeptSeconds is whole.
    while (times_.size() > 1 && times_.front() < times_.back() - kKeptSeconds - 1) {
        // Both move together, or the times would belong to the wrong frames. The newest time
        // always stays.
        times_.pop_front();
        ++firstFrame_;
    }
    while (!events_.empty() && events_.front().frame < firstFrame_) {
        const InputScriptEvent& e = events_.front();
        // The dropped event may still be in force for the frames that are kept, so its value is
        // remembered for Text.
        if (e.kind == InputScriptEvent::Kind::Delta) deltaBefore_ = e.dt;
        if (e.kind == InputScriptEvent::Kind::Screen) screenBefore_ = e.screen;
        events_.pop_front();
    }
}

std::string InputRecorder::Text(double seconds) const {
    int from = firstFrame_;
    if (!times_.empty() && seconds < std::numeric_limits<double>::infinity()) {
        // Finds the first frame no older than seconds before the newest. With firstFrame_ 100,
        // times 10, 11, 12, 13 and seconds 2, the search stops at 11, so from is 101.
        std::size_t i = 0;
        while (i + 1 < times_.size() && times_[i] < times_.back() - seconds) ++i;
        from = firstFrame_ + static_cast<int>(i);
    }
    // The frame length and screen size in force when frame from begins: first those of dropped
    // events, then those of kept events before from, the last one winning.
    std::optional<float> delta = deltaBefore_;
    std::optional<glm::vec2> screen = screenBefore_;
    for (const InputScriptEvent& e : events_) {
        if (e.frame >= from) break;
        if (e.kind == InputScriptEvent::Kind::Delta) delta = e.dt;
        if (e.kind == InputScriptEvent::Kind::Screen) screen = e.screen;
    }
    RecordingHeader h = header_;
    // With four times from frame 100 and a cut at 101 this is 100 + 4 - 101 = 3 frames: 101, 102
    // and 103.
    h.frames = firstFrame_ + static_cast<int>(times_.size()) - from;
    h.fromFrame = from;
    // The size at the cut replaces the one in the header, since earlier Screen events are not
    // written.
    if (screen) h.screen = *screen;
    std::string text = "{\"recording\": " + HeaderToJson(h).dump() + ",\n\"events\": [";
    bool first = true;
    auto add = [&](InputScriptEvent e) {
        e.frame -= from;
        text += first ? "\n" : ",\n";
        text += engine::InputScript::EventText(e);
        first = false;
    };
    // A cut may fall between two length changes, and then no event in the tail tells the length.
    // One is put in front; a Delta of frame from itself follows it and takes over.
    if (from > 0 && delta) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::Kind::Delta;
        e.frame = from;
        e.dt = *delta;
        add(e);
    }
    for (const InputScriptEvent& e : events_)
        if (e.frame >= from) add(e);
    text += "\n]}\n";
    return text;
}

bool InputRecorder::Write(const std::string& path, std::string& error, double seconds) const {
    const std::string text = Text(seconds);
    try {
        engine::WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const std::exception& e) {
        error = "recording: cannot write " + path + ": " + e.what();
        return false;
    }
    return true;
}

// Returns a sentence to show either way: where the recording is, or why it could not be kept.
std::string WriteErrorReplay(const InputRecorder& recorder) {
    std::string path;
    try {
        const std::string folder = engine::DataFolder::Path();
        engine::CreateFolders(folder);
        auto name = [&](int age) {
            return folder + "/" + kErrorReplayName + (age ? "." + std::to_string(age) : std::string()) + ".json";
        };
        // Oldest first: .1 moves to .2, then the plain name to .1. The other way round the newest
        // would land on .1 before that had moved on.
        for (int age = kOlderErrorReplays; age > 0; --age)
            if (engine::PathExists(name(age - 1))) engine::MovePath(name(age - 1), name(age));
        path = name(0);
    } catch (const std::exception& e) {
        return std::string("the last minute of input could not be kept: ") + e.what();
    }
    std::string error;
    if (!recorder.Write(path, error, InputRecorder::kKeptSeconds))
        return "the last minute of input could not be kept: " + error;
    return "the last minute of input is in " + path + "; echo-army replay " + path + " plays it";
}

}  // namespace app
