/*
 * Gives the match's script bindings one entry point, a fixed sequence of calls with no condition
 * and no result to test. Since each binding file is reached through a direct call to a function it
 * defines, the linker has to bring that file in, even from a static library.
 */
#include "game/match/console/ConsoleRegistration.h"

namespace Con {

// A new binding file needs a declaration in the header and a call here. Placement has two entries,
// one for methods and one for functions, and neither stands in for the other.
void registerGameMatchConsoleEntries() {
  registerEncounterConsoleFunctions();
  registerPlacementConsoleMethods();
  registerPlanRouteConsoleFunctions();
  registerPlanConsoleFunctions();
  registerMathConsoleFunctions();
  registerUnitAnimationConsoleFunctions();
  registerTurnFileConsoleFunctions();
  registerWallWiseConsoleFunctions();
  registerMatchConsoleFunctions();
  registerClockConsoleFunctions();
  registerTurnCycleConsoleFunctions();
  registerUnitQueryConsoleFunctions();
  registerPlacementConsoleFunctions();
  registerProgressBarConsoleFunctions();
  registerTriggerConsoleFunctions();
  registerIdentityConsoleFunctions();
  registerPlanCutConsoleFunctions();
  registerMatchInfoConsoleFunctions();
  registerPlanEditorConsoleFunctions();
  registerOrderAdderConsoleFunctions();
  registerPlanEditingConsoleFunctions();
  registerTickerConsoleFunctions();
  registerCoopPingConsoleFunctions();
  registerEncounterSetupConsoleFunctions();
  registerPatherConsoleFunctions();
  registerAITypeConsoleFunctions();
  registerOpponentProcessConsoleFunctions();
  registerPlannerConsoleFunctions();
  registerThrowConsoleFunctions();
  registerAimingConsoleFunctions();
  registerDiagnosticsConsoleFunctions();
}

}  // namespace Con
