/*
 * Checks by name that a script function exists before a call and logs its absence.
 */
#include "game/online/ServerScript.h"

#include "platform/os/DebugLog.h"

bool hasServerScript(const char* function) {
  if (Con::isFunction(function)) return true;
  const std::string line = std::string("vorsk: the scripts define no ") + function + "\n";
  os::debugLog(line.c_str());
  return false;
}
