#pragma once
// Recordings (--record FILE): a session's input as an input script that plays it back to the same
// result, with a "recording" object that says what else the result depends on. Every session keeps
// at least its last minute of input, so that a pass error (or SIGINT/SIGTERM in a window) can leave
// last-error-replay.json in the data folder for a bug report.
//
//   InputRecorder recorder(header, /*keepAll=*/!options.record.empty());
//   recorder.Attach(loop);                 // after the window is open, before the first frame
//   ... frames ...
//   recorder.Write(options.record, &error);
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/frame_loop.h"
#include "engine/platform/input_script.h"
#include "game/data/game_saves.h"

namespace app {

// What a session's result depends on besides its input.
struct RecordingHeader {
    std::string version;                     // the game's
    std::string content;                     // engine::HashFolder of the content folder
    std::optional<std::uint64_t> seed;       // --seed; nothing: the generator's own start
    std::string scene;                       // --scene; empty: the project's first
    std::optional<client::LevelState> save;  // the saved level at the start; nothing: no save
    glm::vec2 screen{1280, 720};             // pixels at the start
    int frames = 0;
    // Above 0 for the tail of a longer session (an error replay): its input starts at this frame of
    // the session, so a replay shows that input but not the same result.
    int fromFrame = 0;
};

// The "recording" object of a script (InputScript::header()); false with a message that names the
// file and the field when it is broken.
bool ReadRecordingHeader(const std::string& text, const std::string& file, RecordingHeader& out,
                         std::string& error);

class InputRecorder {
  public:
    static constexpr double kKeptSeconds = 60;

    // keepAll: the whole session (--record); else only what the last kKeptSeconds need.
    InputRecorder(RecordingHeader header, bool keepAll);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Listens to engine::Input and app::controls, and notes each frame's delta as the frame starts.
    void Attach(engine::FrameLoop& loop);
    // The recording as a script: the whole session, or the frames of its last `seconds`.
    std::string Text(double seconds = std::numeric_limits<double>::infinity()) const;
    // Writes Text(seconds) to `path` (atomically); false with a message naming the file.
    bool Write(const std::string& path, std::string& error,
               double seconds = std::numeric_limits<double>::infinity()) const;

  private:
    void Note(engine::InputScriptEvent e);
    void BeginFrame();

    RecordingHeader header_;
    bool keepAll_;
    int firstFrame_ = 0;              // the frame of times_.front()
    std::deque<double> times_;        // unscaled time at the end of each frame kept
    std::deque<engine::InputScriptEvent> events_;
    // What held before the first kept frame, for a tail that starts there.
    std::optional<float> deltaBefore_;
    std::optional<glm::vec2> screenBefore_;
    std::optional<float> lastDelta_;
};

// Writes the last minute of input into the data folder as last-error-replay.json, keeping the
// previous few as last-error-replay.1.json ...; returns where it went, or why it could not.
std::string WriteErrorReplay(const InputRecorder& recorder);

}  // namespace app
