// The program's own options, looked at before anything starts: the help and
// version texts, the refusal of a "-" option the program does not take, and
// the warning about a key=value setting nothing reads. Everything else on the
// command line (the entry script, key=value settings, the switches) is left
// to the engine's argument parse.
//
// The help lists every switch, match argument and setting of one table
// (kCommandLineEntries): a setting the program or its scripts come to read
// from the command line is added there, or its users are warned about it.
#pragma once

#include <cstdio>
#include <span>
#include <string>

enum class CommandLineAction_e {
  Run,      // start the game
  Help,     // print the usage on stdout, exit 0
  Version,  // print the version on stdout, exit 0
  Refuse,   // print the refused option on stderr, exit 2
};

struct CommandLineCheck_s {
  CommandLineAction_e action = CommandLineAction_e::Run;
  std::string refused;  // the option that was not understood
};

enum class CommandLineGroup_e {
  Option,
  MatchArgument,
  SkirmishArgument,
  MissionArgument,
  Setting,
  Environment,
  ExitCode
};

// One line of the help: the name as typed ("-dontusepackages", "seed" for
// "seed=N", "VORSK_LOG", "2"), what follows it in the synopsis ("N", ""), and
// what it does.
struct CommandLineEntry_s {
  CommandLineGroup_e group;
  const char* name;
  const char* value;
  const char* help;
};

std::span<const CommandLineEntry_s> commandLineEntries();

// An argument starting with '-' and holding no '=' is an option; the switches
// the game reads are taken as they are spelt (their settings are looked up
// that way).
CommandLineCheck_s checkCommandLine(int argc, char** argv);

// The warning for a key=value argument whose key no match argument or setting
// has: "vorsk: unknown setting 'sed' (did you mean 'seed'?)", without the
// suggestion when no known name is near. Empty for a known key and for an
// argument that is no key=value.
std::string unknownSettingWarning(const char* argument);

bool hasSwitch(int argc, char** argv, const char* name);

// Whether the program runs its front end: "FrontEnd=0|1" says so (the last
// one given); without it, when the program has a window ("GfxDevice=gl")
// and neither an entry script nor a match argument is given.
bool frontEndRequested(int argc, char** argv);

void printUsage(std::FILE* out);
// The line that follows a refusal on stderr, pointing at the help.
void printUsageHint(std::FILE* out);
void printVersion(std::FILE* out);
