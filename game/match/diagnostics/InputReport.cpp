// The input report of a match played by hand: a text file the diagnostics
// and the scripts append lines to as the player plans (each line flushed at
// once, so that a driver watching the file sees it), and that notes every
// switch of the input controller's mode as "mode A B" and the edits the
// modes note as "edit ...".
#include <cstdio>
#include <string>

#include "game/input/InputController.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerInputReportConsoleFunctions);

namespace {

struct InputReport {
  std::FILE* file = nullptr;
  ~InputReport() { close(); }
  void close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
  void line(const std::string& text) {
    if (file == nullptr) return;
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
  }
};

InputReport& inputReport() {
  static InputReport report;
  return report;
}

void noteModeSwitch(int from, int to) {
  inputReport().line("mode " + std::to_string(from) + " " + std::to_string(to));
}

void noteEdit(const char* text) {
  inputReport().line(std::string("edit ") + text);
}

// (path): starts a new report at the path (an existing file is replaced);
// false, with one line on standard error, when it cannot be written: play
// goes on without it.
const char* setInputReport(int, const char** argv) {
  InputReport& report = inputReport();
  InputController_c::SetModeSwitchNote(nullptr);
  InputController_c::SetEditNote(nullptr);
  report.close();
  report.file = std::fopen(argv[1], "w");
  if (report.file == nullptr) {
    std::fprintf(stderr, "vorsk: the report %s cannot be written\n", argv[1]);
    std::fflush(stderr);
    return Con::getBoolArg(false);
  }
  InputController_c::SetModeSwitchNote(&noteModeSwitch);
  InputController_c::SetEditNote(&noteEdit);
  return Con::getBoolArg(true);
}

// (text): one line of the report; nothing without one.
const char* inputReportLine(int, const char** argv) {
  inputReport().line(argv[1]);
  return "";
}

const ConsoleRow kInputReportRows[] = {
    {"setInputReport", 1, "(path)", &setInputReport},
    {"inputReportLine", 1, "(text)", &inputReportLine},
};

}  // namespace

CONSOLE_FILE_STEP(inputReportRowsStep, registerConsoleRows(kInputReportRows));
