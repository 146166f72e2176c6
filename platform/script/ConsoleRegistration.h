// The script engine's console entries. Each source file of the engine that
// declares console classes, functions or methods defines its register function
// (named after the file) with CONSOLE_FILE; registerScriptEngineEntries is the
// list that calls them all. The simulation's start runs the list, so the
// engine's own classes and functions exist whenever the simulation does.
#pragma once

namespace Con {

void registerSimObject();
void registerSimSet();
void registerSimDataBlock();
void registerScriptObject();
void registerT2dSceneObject();
void registerSimConsoleFunctions();
void registerTCPObject();
void registerHTTPObject();
void registerStreamCipher();
void registerScriptBuiltins();
void registerInputConsoleFunctions();

// Every register function above, once (later calls do nothing).
void registerScriptEngineEntries();

}  // namespace Con
