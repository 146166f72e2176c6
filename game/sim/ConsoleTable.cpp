/*
 * Sends each call of a table-registered function through one shared callback, dispatch, which
 * finds the row again by argv[0], checks the argument count and runs the row's body. The map keeps
 * pointers to the rows and views of their names, not copies, so a registered table must stay in
 * place as long as calls can arrive. The bodies read their text arguments through the number
 * readers, which log a refusal and return false.
 */
#include "game/sim/ConsoleTable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

namespace {

// The rows by name, the names compared as the console compares them (without
// regard to case).
struct RowNameHash {
  // Names that RowNameEqual calls equal must hash alike, or a call spelled in another case would
  // miss its row.
  std::size_t operator()(std::string_view name) const { return StringTable::hashText(name); }
};
struct RowNameEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    return StringTable::equalNoCase(a, b);
  }
};
using RowTable = std::unordered_map<std::string_view, const ConsoleRow*, RowNameHash, RowNameEqual>;

RowTable& registeredRows() {
  static RowTable s_rows;
  return s_rows;
}

const ConsoleRow* findRow(const char* name) {
  if (name == nullptr) return nullptr;
  const RowTable& rows = registeredRows();
  auto found = rows.find(name);
  return found == rows.end() ? nullptr : found->second;
}

const char* dispatch(SimObject*, int argc, const char** argv) {
  const ConsoleRow* row = findRow(argc > 0 ? argv[0] : nullptr);
  if (row == nullptr) return "";
  // argc counts the function name too. With arguments 2 and unreadArguments 1, argc 3 or 4 passes
  // while 2 or 5 is refused.
  if (argc - 1 < row->arguments || argc - 1 > row->arguments + row->unreadArguments) {
    logConsoleRefusal(row->name, "expected " + std::to_string(row->arguments) + " arguments, got " +
                                     std::to_string(argc - 1));
    return "";
  }
  const char* result = row->run(argc, argv);
  return result ? result : "";
}

}  // namespace

void logConsoleRefusal(const char* function, const std::string& what) {
  if (!os::debugLogEnabled()) return;
  os::debugLog((std::string(function) + ": " + what + "\n").c_str());
}

namespace {

// The whole text as one finite number, white space around it allowed.
bool parseNumber(const char* text, double& out) {
  if (text == nullptr) return false;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  // strtod also accepts "inf" and "nan", so finiteness is tested apart from trailing text: "12 "
  // passes, "12x" does not.
  if (*end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool readFloatArgument(const char* function, const char* text, float& out) {
  double value = 0.0;
  // The bound lies below the largest float, so the narrowing cast cannot overflow.
  if (!parseNumber(text, value) || std::fabs(value) > 3.0e38) {
    logConsoleRefusal(function, std::string("not a number: ") + (text != nullptr ? text : ""));
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool readPointArguments(const char** argv, int first, float& x, float& y) {
  // A bad x stops the read before y, so one line is logged; a bad y leaves x already written.
  return readFloatArgument(argv[0], argv[first], x) &&
         readFloatArgument(argv[0], argv[first + 1], y);
}

bool readIntArgument(const char* function, const char* text, std::int32_t& out) {
  double value = 0.0;
  // The open bounds are one beyond the int32 range because the cast truncates: 2147483647.5 still
  // gives 2147483647. Testing before the cast matters, as converting an out-of-range double is
  // undefined.
  if (!parseNumber(text, value) || !(value > -2147483649.0 && value < 2147483648.0)) {
    logConsoleRefusal(function, std::string("not an integer: ") + (text != nullptr ? text : ""));
    return false;
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

void registerConsoleRows(const ConsoleRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // A repeated name swaps the row pointer but keeps the first key, which still views the earlier
    // row's name.
    registeredRows()[rows[i].name] = &rows[i];
    Con::addCommand(nullptr, rows[i].name, &dispatch, rows[i].usage, 1, 0);
  }
}

const char* pointText(float x, float y) {
  char text[64];
  std::snprintf(text, sizeof(text), "%g %g", x, y);
  return Con::copyToReturnBuffer(text);
}

const char* rectText(const RectF& rect) {
  char text[128];
  std::snprintf(text, sizeof(text), "%g %g %g %g", rect.x, rect.y, rect.width, rect.height);
  return Con::copyToReturnBuffer(text);
}
