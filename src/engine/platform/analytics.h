#pragma once
// Game analytics kept on the device: one JSON object per line in "analytics.jsonl" of a folder (the
// player's data folder in a real run). Nothing goes over the network.
//
//   Analytics::Shared().Initialise();                      // at launch, in the player's data folder;
//                                                          // repeated calls do nothing
//   Analytics::Shared().Event("level_start", {{"level", 3}});
//
// Each line: {"event": NAME, "time": UTC ISO-8601, "session": id of this process run, "fields": {...}}.
// A folder that cannot be written is reported once and the events are dropped: analytics never stop
// the game.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // The one instance of the process.
    static Analytics& Shared();

    // Opens the file for appending and writes a "session_start" line. Once it has succeeded, later
    // calls keep the open file and return true. Returns false when the file cannot be opened.
    bool Initialise(const std::filesystem::path& folder);
    // The same in the player's data folder (DataFolder).
    bool Initialise();
    // Appends one event. `fields` must be a JSON object; events before Initialise are dropped.
    bool Event(std::string_view name, const nlohmann::json& fields = nlohmann::json::object());

    bool Initialised() const { return out_.is_open(); }
    const std::filesystem::path& FilePath() const { return path_; }
    const std::string& Session() const { return session_; }

  private:
    std::ofstream out_;
    std::filesystem::path path_;
    std::string session_;
    bool warnedUninitialised_ = false;
};

}  // namespace engine
