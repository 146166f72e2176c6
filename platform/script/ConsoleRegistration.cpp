/*
 * Calls the eleven register functions one after another in a fixed order, with no check or state
 * of its own.
 */
#include "platform/script/ConsoleRegistration.h"

namespace Con {

void registerScriptEngineEntries() {
  registerSimObject();
  registerSimSet();
  registerSimDataBlock();
  registerScriptObject();
  registerT2dSceneObject();
  registerSimConsoleFunctions();
  registerTCPObject();
  registerHTTPObject();
  registerStreamCipher();
  registerScriptBuiltins();
  registerInputConsoleFunctions();
}

}  // namespace Con
