/*
 * Appends events as JSON lines to a file, with the open stream itself serving as the initialised
 * flag. Initialise opens the file, makes the session id and sends the first line through Event, so
 * both must be in place before that call. Event stamps each line with the UTC time and the session
 * id, then flushes, so a crash later on does not lose lines still in the stream's buffer. Failures
 * to open or write are logged and returned as false.
 */
#include "engine/platform/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine {

namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // The time_t holds whole seconds, so the milliseconds come from the clock separately: an epoch
    // count of 1700000000123 ms leaves 123.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // gmtime_r fills the caller's struct, where gmtime would share one static buffer between
    // threads.
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string NewSessionId() {
    // The id is the clock's tick count in hex, so two runs differ unless they start on the same
    // tick.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(ticks));
    return buf;
}

}  // namespace

Analytics& Analytics::Shared() {
    static Analytics instance;
    return instance;
}

bool Analytics::Initialise(const std::filesystem::path& folder) {
    if (Initialised()) return true;
    std::error_code ec;
    // A failure here does not end the call: the open below decides, and ec merely adds a reason to
    // its message.
    std::filesystem::create_directories(folder, ec);
    path_ = folder / kFileName;
    out_.open(path_, std::ios::app);
    if (!out_.is_open()) {
        Log::Error("Analytics| cannot open " + path_.string() + (ec ? " (" + ec.message() + ")" : ""));
        return false;
    }
    session_ = NewSessionId();
    return Event("session_start");
}

bool Analytics::Initialise() {
    if (Initialised()) return true;
    try {
        return Initialise(DataFolder::Path());
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics| no data folder: ") + e.what());
        return false;
    }
}

bool Analytics::Event(std::string_view name, const nlohmann::json& fields) {
    if (!Initialised()) {
        if (!warnedUninitialised_)
            Log::Warning("Analytics| event before initialise dropped: " + std::string(name));
        warnedUninitialised_ = true;
        return false;
    }
    if (name.empty() || !fields.is_object()) {
        Log::Error("Analytics| bad event \"" + std::string(name) +
                   "\": needs a name and an object of fields");
        return false;
    }
    const nlohmann::json line = {
        {"event", name}, {"time", UtcNow()}, {"session", session_}, {"fields", fields}};
    // Invalid UTF-8 in a field must not throw out of the frame: replace it.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) {
        Log::Error("Analytics| write failed: " + path_.string());
        // The error state would make the stream refuse later writes; clearing it lets the next
        // event try again.
        out_.clear();
        return false;
    }
    return true;
}

}  // namespace engine
