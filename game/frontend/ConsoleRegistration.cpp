/*
 * Runs the front end's two register functions, console functions first.
 */
#include "game/frontend/ConsoleRegistration.h"

namespace Con {

void registerGameFrontEndEntries() {
  registerFrontEndConsoleFunctions();
  registerFrontEndDiagnostics();
}

}  // namespace Con
