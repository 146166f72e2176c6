// The console functions of the world and the match are registered from
// tables: each row names a global function, the number of script arguments it
// takes and its body; every binding reads its arguments with the readers here. A
// call with another number of arguments, or a body that refuses its arguments,
// gives the empty result and writes one line naming the function and what was
// wrong to the debug log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/encounter/PlaneTypes.h"

class SimObject;

struct ConsoleRow {
  const char* name;
  // Script arguments, not counting the function name.
  int arguments;
  const char* usage;
  // argv[0] is the function name; the result text (null for the empty text).
  const char* (*run)(int argc, const char** argv);
  // Further arguments a caller may pass that the body never reads.
  int unreadArguments = 0;
};

// Registers every row of a table; later rows of the same name replace earlier ones.
void registerConsoleRows(const ConsoleRow* rows, std::size_t count);

template <std::size_t N>
void registerConsoleRows(const ConsoleRow (&rows)[N]) {
  registerConsoleRows(rows, N);
}

// "x y" and "x y width height" in the console's return buffer.
const char* pointText(float x, float y);
const char* rectText(const RectF& rect);

// Writes "<function>: <what>" to the debug log.
void logConsoleRefusal(const char* function, const std::string& what);

// Reads a whole finite number (an integer is truncated towards zero); false,
// with a line naming the function and the text, for anything else.
bool readIntArgument(const char* function, const char* text, std::int32_t& out);
bool readFloatArgument(const char* function, const char* text, float& out);
// The point of argv[first] and argv[first + 1], read as readFloatArgument
// reads them (argv[0] names the function in the log).
bool readPointArguments(const char** argv, int first, float& x, float& y);
