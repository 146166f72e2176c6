// Ending the process.
#pragma once

namespace os {

// Flushes the standard streams and ends the process at once with the code,
// without running the destructors of static objects (other threads may still
// be using them).
[[noreturn]] void exitProcess(int code);

}  // namespace os
