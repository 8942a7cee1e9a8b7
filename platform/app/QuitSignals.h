#pragma once
// Ctrl+C (SIGINT) and SIGTERM end a run the way closing the window does: the frame loop stops at
// the end of its frame and the game shuts down cleanly (writes stored, reminders handed over). A
// second signal while shutting down, a second or more after the first, ends the process at once;
// one arriving sooner is a copy of the first (sent to the process and to its group).
namespace engine {

// Installs the handlers (once; a no-op in the browser).
void catchQuitSignals();
// The signal that asked to quit (SIGINT or SIGTERM), or 0.
int quitSignal();

} // namespace engine
