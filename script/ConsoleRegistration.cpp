/*
 * Gathers the script-host register functions into one call with a fixed order.
 */
#include "script/ConsoleRegistration.h"

namespace Con {

// A new register function needs its own line here to join that call.
void registerScriptHostEntries() {
  registerArray();
  registerCompiledScriptCache();
  registerFileConsoleFunctions();
  registerFileObject();
  registerGameConsoleClasses();
  registerGameState();
  registerLangFunctions();
  registerPlatformQueryConsoleFunctions();
  registerSQLiteObject();
  registerTCPFileTransfer();
  registerTimeConsoleFunctions();
  registerTokenFunctions();
  registerT2dSceneGraph();
}

}  // namespace Con
