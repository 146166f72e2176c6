// The running process: its id, its working folder, and ending it.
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

}  // namespace os
