/*
 * Runs the diagnostics' register functions in turn, so a new one needs a call here.
 */
#include "game/match/diagnostics/ConsoleRegistration.h"

namespace Con {

void registerGameMatchDiagnosticsEntries() {
  registerTickHashLogConsoleFunctions();
  registerPlanEditorDiagnostics();
  registerInputReportConsoleFunctions();
}

}  // namespace Con
