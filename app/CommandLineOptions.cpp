#include "app/CommandLineOptions.h"

#include <cstring>

#include "app/Game.h"

namespace {

// The switches the game and its scripts read.
const char* const kSwitches[] = {"-dontusepackages", "-noupdater", "-grandServer", "-noscaleform",
                                 "-aiProcess"};

bool isSwitch(const char* argument) {
  for (const char* known : kSwitches)
    if (std::strcmp(argument, known) == 0) return true;
  return false;
}

}  // namespace

CommandLineCheck_s checkCommandLine(int argc, char** argv) {
  CommandLineCheck_s check;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!argument || argument[0] != '-' || std::strchr(argument, '=')) continue;
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
      return {CommandLineAction_e::Help, {}};
    if (std::strcmp(argument, "--version") == 0) return {CommandLineAction_e::Version, {}};
    if (!isSwitch(argument) && check.action == CommandLineAction_e::Run) {
      check.action = CommandLineAction_e::Refuse;
      check.refused = argument;
    }
  }
  return check;
}

void printUsage(std::FILE* out) {
  std::fputs(
      "usage: vorsk [ENTRY.cs] [KEY=VALUE ...] [-dontusepackages]\n"
      "Runs the game: the entry script (main.cs unless one is named) on the game's\n"
      "script engine, then the game loop until the game quits.\n"
      "\n"
      "  ENTRY.cs          the entry script to run instead of main.cs\n"
      "  KEY=VALUE         a setting of the command line, for example SaveGameDir=saves\n"
      "                    (the save folder, created when missing)\n"
      "  -dontusepackages  read loose files from the working folder instead of the packs\n"
      "  -noscaleform      show the front-end pages as plain text\n"
      "  -aiProcess        marks the process of the computer opponent\n"
      "  -h, --help        print this help and exit\n"
      "  --version         print the version and exit\n"
      "\n"
      "Environment:\n"
      "  VORSK_LOG         when set, the debug log goes to stderr\n",
      out);
}

void printVersion(std::FILE* out) {
  std::fprintf(out, "vorsk build %s\n", Game::kBuildNumber);
}
