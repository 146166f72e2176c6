// Calls of the scripts that speak to the game server. Every call goes by
// name with text arguments and answers text; a function the scripts do not
// define answers the empty text and leaves a line in the debug log, so that
// a missing piece of the scripts shows.
#pragma once

#include <string>

#include "platform/script/Console.h"

// Writes the debug-log line when the scripts lack the function.
bool hasServerScript(const char* function);

template <typename... Args>
const char* callServerScript(const char* function, const Args&... args) {
  if (!hasServerScript(function)) return "";
  return Con::executef(function, args...);
}
