// The processes: this one's id and working folder, ending it, and whether
// another still runs.
#pragma once

#include <string>

namespace os {

int processId();

// The working folder as an absolute host path; empty when it cannot be read.
std::string workingFolder();

// Flushes the standard streams and ends the process at once with the code,
// without running the destructors of static objects (other threads may still
// be using them).
[[noreturn]] void exitProcess(int code);

// True while a process of the id exists (also one this process may not
// signal).
bool isProcessRunning(int processId);

}  // namespace os
