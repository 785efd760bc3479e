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
    // A parent may start us with them blocked (the mask survives exec); the run would then never
    // hear a stop. One sent before this point is delivered now, to the handler.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

void LeaveStopSignalsToTheSystem() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (g_signal) std::raise(g_signal);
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
