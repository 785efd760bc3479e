#pragma once
// SIGINT and SIGTERM ask a run to stop, windowed or headless. The handler only records the signal;
// the frame loop looks at StopSignal() between frames and ends the run the ordinary way (the frame
// finished, the report and the trace written, anything else a stopping run saves), then exits with
// StopExitStatus(). A second signal while the run winds down ends the process at once, as a shell
// user expects of a second Ctrl-C.
//
//   InstallStopSignals();
//   while (...) { RunFrame(); if (StopSignal()) break; }
//   ... write outputs ...
//   if (StopSignal()) return StopExitStatus();
namespace app {

// Installed first, before the program's static constructors (main.cpp), so that a stop sent in the
// first milliseconds of a run ends it the same way. Also unblocks both signals.
void InstallStopSignals();
// For commands that are not a run: both signals take their default action again, and one recorded
// before this ends the process as it would have.
void LeaveStopSignalsToTheSystem();
// 0 while no stop was asked for; else the signal that asked (SIGINT or SIGTERM).
int StopSignal();
// 128 + the signal, the shell's convention for a process ended by one (130, 143); 0 without one.
int StopExitStatus();
// Forgets a recorded signal (tests that raise one and go on).
void ResetStopRequest();

}  // namespace app
