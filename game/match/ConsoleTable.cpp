/*
 * Keeps the registered console rows in one list and routes their commands through a single
 * callback. Registration stores a pointer to each row and gives the console that callback; at call
 * time the row is found again by argv[0], its argument count is checked and its function runs.
 */
#include "game/match/ConsoleTable.h"

#include <strings.h>

#include <vector>

#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"

namespace {

std::vector<const ConsoleRow*>& registeredRows() {
  // A function-local static is built on first use, so rows may be registered during static
  // initialisation.
  static std::vector<const ConsoleRow*> s_rows;
  return s_rows;
}

const ConsoleRow* findRow(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ConsoleRow* row : registeredRows()) {
    if (strcasecmp(row->name, name) == 0) return row;
  }
  return nullptr;
}

const char* dispatch(SimObject*, int argc, const char** argv) {
  const ConsoleRow* row = findRow(argc > 0 ? argv[0] : nullptr);
  if (row == nullptr) return "";
  // argv[0] is the function's name, so a row of two arguments needs an argc of 3.
  if (argc - 1 != row->arguments) {
    logConsoleRefusal(row->name, "expected " + std::to_string(row->arguments) + " arguments, got " +
                                     std::to_string(argc - 1));
    return "";
  }
  const char* result = row->run(argc, argv);
  // A row's function may return null; the console then gets an empty string.
  return result ? result : "";
}

}  // namespace

void logConsoleRefusal(const char* function, const std::string& what) {
  if (!os::debugLogEnabled()) return;
  os::debugLog((std::string(function) + ": " + what + "\n").c_str());
}

// Only pointers are kept, so the rows must outlive every later call; callers pass static tables.
void registerConsoleRows(const ConsoleRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<const ConsoleRow*>& all = registeredRows();
    bool replaced = false;
    for (const ConsoleRow*& existing : all) {
      if (strcasecmp(existing->name, rows[i].name) == 0) {
        // A name registered again, in whatever case, takes over the old slot, so findRow returns
        // the newest row.
        existing = &rows[i];
        replaced = true;
      }
    }
    if (!replaced) all.push_back(&rows[i]);
    Con::addCommand(nullptr, rows[i].name, &dispatch, rows[i].usage, 1, 0);
  }
}
