#include "game/match/diagnostics/ConsoleRegistration.h"

namespace Con {

void registerGameMatchDiagnosticsEntries() {
  registerDiagnosticsConsoleFunctions();
  registerTickHashLogConsoleFunctions();
  registerPlanEditorDiagnostics();
}

}  // namespace Con
