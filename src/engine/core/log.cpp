/*
 * Drops lines below the minimum level and hands the others to the one current sink. LogCapture
 * uses the same swap, storing lines until its destructor puts the previous sink back, so nested
 * captures must end in reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel g_minLevel = LogLevel::Info;

void StderrSink(LogLevel level, std::string_view message) {
    static const char* const kNames[] = {"debug", "info", "warning", "error"};
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
    // Lines reach a file or a pipe as they happen, also when the process is ended before it exits.
    std::fflush(stderr);
}

// Built on first use, so lines logged during static initialization find a sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink;
    return sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level < g_minLevel) return;
    CurrentSink()(level, message);
}

void Log::SetMinLevel(LogLevel level) { g_minLevel = level; }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address while installed.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const Line& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
