#include "app/stop_request.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void RecordStop(int signal) {
    g_signal = signal;
    // The next one is not caught: a run stuck in its last frame can still be ended.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void InstallStopSignals() {
    std::signal(SIGINT, RecordStop);
    std::signal(SIGTERM, RecordStop);
}

int StopSignal() {
    return g_signal;
}

int StopExitStatus() {
    return g_signal ? 128 + g_signal : 0;
}

void ResetStopRequest() {
    g_signal = 0;
}

}  // namespace app
