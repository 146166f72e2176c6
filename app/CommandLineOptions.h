// The program's own options, looked at before anything starts: the help and
// version texts, and the refusal of a "-" option the program does not take.
// Everything else on the command line (the entry script, key=value settings,
// the switches) is left to the engine's argument parse.
#pragma once

#include <cstdio>
#include <string>

enum class CommandLineAction_e {
  Run,      // start the game
  Help,     // print the usage on stdout, exit 0
  Version,  // print the version on stdout, exit 0
  Refuse,   // print the refused option and the usage on stderr, exit 2
};

struct CommandLineCheck_s {
  CommandLineAction_e action = CommandLineAction_e::Run;
  std::string refused;  // the option that was not understood
};

// An argument starting with '-' and holding no '=' is an option; the switches
// the game reads are taken as they are spelt (their settings are looked up
// that way).
CommandLineCheck_s checkCommandLine(int argc, char** argv);

void printUsage(std::FILE* out);
void printVersion(std::FILE* out);
