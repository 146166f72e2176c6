// The console entries of the match diagnostics: each source file here that
// declares console functions defines its register function with
// CONSOLE_FILE; registerGameMatchDiagnosticsEntries calls them all.
#pragma once

namespace Con {

void registerTickHashLogConsoleFunctions();
void registerPlanEditorDiagnostics();
void registerInputReportConsoleFunctions();

// Every register function above, once (later calls do nothing).
void registerGameMatchDiagnosticsEntries();

}  // namespace Con
