// Opening a file with the desktop's handler (the shell's "open" verb). It is
// refused unless the program allowed shell execution: nothing a script names
// is started on its own.
#pragma once

namespace os {

// Off by default.
void setShellExecutionAllowed(bool allowed);
bool isShellExecutionAllowed();
// Starts the desktop's handler for the file; false when shell execution is
// not allowed or the handler could not be started.
bool shellOpen(const char* file);

}  // namespace os
