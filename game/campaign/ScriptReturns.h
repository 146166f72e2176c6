// Small helpers of the campaign's console functions: finding a script
// object by the text a script passes, and handing texts back to the script
// engine in its return buffer.
#pragma once

#include "engine/core/string/String.h"

class SimObject;

// The object of that name or id, or null.
SimObject* findScriptObject(const char* name);
// A copy of the text in the script engine's return buffer.
const char* stringToConsoleReturn(const qvl::String_c& text);
// The object's id as decimal text, or "" for none, in the return buffer.
const char* toConsoleReturnString(const SimObject* object);
