// The signals that ask the program to stop (SIGINT from Ctrl-C, SIGTERM). Once
// caught, the game loop ends and the normal shutdown runs; a second signal of
// the same kind ends the process at once, as it would without the handler.
#pragma once

namespace os {

// Installs the handlers; system calls the signal interrupts are restarted.
void catchStopSignals();
// The number of the first stop signal caught, or 0.
int stopSignal();
// The exit code a process ended by the signal reports: 128 + its number.
int exitCodeForSignal(int signal);

}  // namespace os
