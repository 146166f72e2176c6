// The console entries of the match's script bindings: the global functions
// and methods that scripts call on the world, the units, their plans, the
// planner, the match and its diagnostics. They sit above all they bind; each
// source file here defines its register function (named after the file) with
// CONSOLE_FILE, and registerGameMatchConsoleEntries is the list that calls
// them all.
#pragma once

namespace Con {

void registerEncounterConsoleFunctions();
void registerPlacementConsoleMethods();
void registerPlanRouteConsoleFunctions();
void registerPlanConsoleFunctions();
void registerMathConsoleFunctions();
void registerUnitAnimationConsoleFunctions();
void registerTurnFileConsoleFunctions();
void registerWallWiseConsoleFunctions();
void registerMatchConsoleFunctions();
void registerClockConsoleFunctions();
void registerTurnCycleConsoleFunctions();
void registerUnitQueryConsoleFunctions();
void registerPlacementConsoleFunctions();
void registerProgressBarConsoleFunctions();
void registerTriggerConsoleFunctions();
void registerIdentityConsoleFunctions();
void registerPlanCutConsoleFunctions();
void registerMatchInfoConsoleFunctions();
void registerPlanEditorConsoleFunctions();
void registerOrderAdderConsoleFunctions();
void registerPlanEditingConsoleFunctions();
void registerTickerConsoleFunctions();
void registerCoopPingConsoleFunctions();
void registerEncounterSetupConsoleFunctions();
void registerPatherConsoleFunctions();
void registerAITypeConsoleFunctions();
void registerOpponentProcessConsoleFunctions();
void registerPlannerConsoleFunctions();
void registerThrowConsoleFunctions();
void registerAimingConsoleFunctions();
void registerDiagnosticsConsoleFunctions();

// Every register function above, once (later calls do nothing).
void registerGameMatchConsoleEntries();

}  // namespace Con
