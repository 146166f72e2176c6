// The program from its command line to its exit code: the program's own
// options, the Game's start-up, the game interface's run and the shutdown.
// main() and the test programs that run the game call it.
#pragma once

class ScriptGameInterface;

// The exit codes besides the game interface's own: a graphics system that
// cannot start (100), a command line the program does not take (2), and a
// memory exhaustion nothing survived (1), and an exception that escaped
// everything (70, the internal error of sysexits).
constexpr int kExitInitFailed = 100;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitOutOfMemory = 1;
constexpr int kExitInternalError = 70;

int runProgram(ScriptGameInterface& scriptGame, int argc, char** argv);
