// The program's debug log: text goes to standard error, and only when the
// environment variable VORSK_LOG is set.
#pragma once

namespace os {

bool debugLogEnabled();
void debugLog(const char* text);
// Formats like printf and ends the line.
void debugLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace os
