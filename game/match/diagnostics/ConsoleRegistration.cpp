#include "game/match/diagnostics/ConsoleRegistration.h"

namespace Con {

void registerGameMatchDiagnosticsEntries() {
  registerTickHashLogConsoleFunctions();
  registerPlanEditorDiagnostics();
}

}  // namespace Con
