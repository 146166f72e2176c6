// The console entries of the game's script-host extensions. Each source file
// here that declares console classes, functions or methods defines its
// register function (named after the file) with CONSOLE_FILE;
// registerScriptHostEntries is the list that calls them all. The program runs
// it at start-up (app/ConsoleRegistration.h), a test that needs them runs it
// itself.
#pragma once

namespace Con {

void registerArray();
void registerCompiledScriptCache();
void registerFileConsoleFunctions();
void registerFileObject();
void registerGameConsoleClasses();
void registerGameState();
void registerLangFunctions();
void registerPlatformQueryConsoleFunctions();
void registerSQLiteObject();
void registerTCPFileTransfer();
void registerTimeConsoleFunctions();
void registerTokenFunctions();
void registerT2dSceneGraph();

// Every register function above, once (later calls do nothing).
void registerScriptHostEntries();

}  // namespace Con
