/*
 * Reads the raw argument vector and answers, mostly from one table, what the help, the refusals
 * and the warnings say. checkCommandLine judges the "-" options, unknownSettingWarning takes one
 * key=value argument at a time, and frontEndRequested decides between the menus and a match. None
 * of them keeps state between calls or changes the arguments. printUsage walks the same table, so
 * an entry added there is listed in the help and, according to its group, also accepted as a
 * switch or known as a key.
 */
#include "app/CommandLineOptions.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/Game.h"

#ifndef VORSK_COMMIT
// Lets the file build when the build passes no commit; printVersion then ends its line with
// "(commit unknown)".
#define VORSK_COMMIT "unknown"
#endif

namespace {

using Group = CommandLineGroup_e;

// The order counts twice: printUsage lists a group's entries in table order, and
// unknownSettingWarning keeps the earlier of two equally near names. The group decides how an
// entry is used here. Option names are compared by isSwitch, the groups that take a value form the
// known keys, and Environment and ExitCode entries serve the help alone. A newline in a help text
// starts a new line, which printUsage indents.
const CommandLineEntry_s kCommandLineEntries[] = {
    {Group::Option, "-dontusepackages", "",
     "read loose data files instead of the packs (beside the\n"
     "program, in the installed data folder or in the working\n"
     "folder, the first that holds main.cs)"},
    {Group::Option, "-noscaleform", "", "show the front-end pages as plain text"},
    {Group::Option, "-scriptedinput", "",
     "without a window, take the player's keys and pointer\n"
     "from the scripts (queueInput) and play the match\n"
     "through the controls"},
    {Group::Option, "-noupdater", "", "taken and ignored: there is no updater"},
    {Group::Option, "-grandServer", "", "taken and ignored"},
    {Group::Option, "-aiProcess", "",
     "marks the opponent process, which a match with\n"
     "aiProcess=1 starts; given by hand it is refused"},
    {Group::Option, "-h, --help", "", "print this help and exit"},
    {Group::Option, "--version", "", "print the version and the commit and exit"},

    {Group::MatchArgument, "preset", "duel|standard|large", "the kind of match (default standard)"},
    {Group::MatchArgument, "seed", "N", "the level's seed (default: the preset's)"},
    {Group::MatchArgument, "turns", "N", "the turn limit (default: the preset's)"},
    {Group::MatchArgument, "aiProcess", "0|1",
     "1: a second copy of the program plans the turns, over\n"
     "TCP on 127.0.0.1"},
    {Group::MatchArgument, "AIPort", "N", "the port of that link (default 28650)"},
    {Group::MatchArgument, "hashLog", "FILE", "write the state hash of every tick to FILE"},

    {Group::SkirmishArgument, "report", "FILE",
     "write the planning report to FILE, and keep each\n"
     "turn's side-1 plans in the save folder"},

    {Group::MissionArgument, "mission", "ID", "the campaign mission to play (M01 to M04)"},
    {Group::MissionArgument, "autoplay", "1",
     "the computer plays side 1 too (a mission is played\n"
     "by hand only through the front end)"},

    {Group::Setting, "GfxDevice", "null|gl",
     "null draws nothing (the default); gl opens a window\n"
     "and draws through OpenGL"},
    {Group::Setting, "AudioDevice", "null|sdl",
     "sdl plays through SDL audio (the default with a\n"
     "window); null plays to no device (the default without)"},
    {Group::Setting, "SaveGameDir", "DIR",
     "the save folder, made when missing (default\n"
     "$XDG_DATA_HOME/vorsk)"},
    {Group::Setting, "OnlineService", "offline|loopback",
     "offline (the default), or vorsk-online's service"},
    {Group::Setting, "OnlineHost", "HOST", "the online service's host (default 127.0.0.1)"},
    {Group::Setting, "OnlinePort", "N", "the online service's port (default 28660)"},
    {Group::Setting, "OnlineCredentials", "FILE", "the credential file vorsk-online wrote"},
    {Group::Setting, "P2PMode", "N",
     "peer links: 3 opens them, signalled through the\n"
     "online service"},
    {Group::Setting, "P2PPort", "N", "the peer links' UDP port (default 3658; 0: any free one)"},
    {Group::Setting, "P2PBind", "ADDR", "the peer links' address (default: every interface)"},
    {Group::Setting, "GameServer", "HOST:PORT",
     "our game server (default 127.0.0.1 and the\n"
     "preferences' port, 28021)"},
    {Group::Setting, "FrontEnd", "0|1",
     "1 opens on the splash and the menus (the default\n"
     "with GfxDevice=gl, no entry script and no match\n"
     "argument); 0 plays the match"},
    {Group::Setting, "ScreenshotDir", "DIR",
     "F12 writes the next frame to DIR/shot-N.png (the\n"
     "folder is made when missing)"},
    {Group::Setting, "AutoPlan", "TYPE",
     "the computer opponent type that plans the player's\n"
     "side of a match started from the menus (without it\n"
     "the player plans it by hand)"},
    {Group::Setting, "FakePSNUsername", "NAME", "the player's name (default: $USERNAME)"},
    {Group::Setting, "Demo", "TEXT", "the text the scripts read as the demo mode"},

    {Group::Environment, "VORSK_LOG", "", "when set, the debug log goes to stderr"},
    {Group::Environment, "XDG_DATA_HOME", "",
     "saves go to its vorsk folder (default ~/.local/share)"},
    {Group::Environment, "XDG_CACHE_HOME", "",
     "compiled scripts are kept in its vorsk folder (default\n"
     "~/.cache)"},
    {Group::Environment, "XDG_CONFIG_HOME", "",
     "the window's place is kept in its vorsk folder (default\n"
     "~/.config)"},
    {Group::Environment, "SDL_VIDEODRIVER", "", "offscreen: GfxDevice=gl draws without showing"},

    {Group::ExitCode, "0", "", "the game ended (the match was played to its end)"},
    {Group::ExitCode, "1", "", "the entry script could not start, or memory ran out"},
    {Group::ExitCode, "2", "",
     "a command line it does not take (an unknown option, a\n"
     "missing entry script, a refused match argument)"},
    {Group::ExitCode, "3", "", "a turn could not be planned or merged"},
    {Group::ExitCode, "4", "", "the opponent process was lost"},
    {Group::ExitCode, "5", "", "a seek check failed"},
    {Group::ExitCode, "70", "", "an internal error"},
    {Group::ExitCode, "100", "", "the graphics system could not start"},
    {Group::ExitCode, "130, 143", "", "Ctrl-C or SIGTERM ended the run, after the shutdown"},
    {Group::ExitCode, "255", "", "the graphics device failed and could not be reset"},
};

// The rows' order is the order of the help's sections. printUsage reaches the entries through
// these titles, so an entry whose group has no row here would not be printed.
const struct {
  Group group;
  const char* title;
} kGroupTitles[] = {
    {Group::Option, "Options"},
    {Group::MatchArgument, "Match arguments (of the main job, data/main.cs)"},
    {Group::SkirmishArgument, "Skirmish arguments (of skirmish.cs, beside the match arguments)"},
    {Group::MissionArgument, "Mission arguments (of missions/playmission.cs)"},
    {Group::Setting, "Settings"},
    {Group::Environment, "Environment"},
    {Group::ExitCode, "Exit codes"},
};

// Compares the whole argument, letter case included. The table spells the help entry "-h, --help",
// which equals neither form a user types, so without the earlier tests a plain "-h" would give
// false and be refused.
bool isSwitch(const char* argument) {
  // The help and version entries are looked at by name before this.
  for (const CommandLineEntry_s& entry : kCommandLineEntries)
    if (entry.group == Group::Option && std::strcmp(argument, entry.name) == 0) return true;
  return false;
}

// Decides both whether a synopsis gets its "=" and whether a name counts as a known key, so a new
// group of key=value arguments has to be added here too.
bool takesValue(const CommandLineEntry_s& entry) {
  return entry.group == Group::MatchArgument || entry.group == Group::SkirmishArgument ||
         entry.group == Group::MissionArgument ||
         entry.group == Group::Setting;
}

// The number of single-character edits from one name to the other, letter
// case aside, so that "Preset" is next to "preset".
std::size_t editDistance(std::string_view from, std::string_view to) {
  // Folds the ASCII letters alone and leaves other bytes as they are, whatever the locale.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  // One row is enough: before pass i, row[j] holds the distance from the first i - 1 characters of
  // from to the first j characters of to. It starts as 0, 1, 2 and so on, the insertions needed
  // from an empty name.
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    // Keeps the previous pass's value one column to the left, which the inner loop has already
    // overwritten when it is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change = lower(from[i - 1]) == lower(to[j - 1]) ? 0 : 1;
      // The three choices drop a character of from, insert one of to, or keep or change one. From
      // "sed" to "seed" the last column goes 4, 3, 2, 1, and the result 1 is the one missing "e".
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + change});
      diagonal = above;
    }
  }
  return row[to.size()];
}

// Gives "seed=N" for an entry that takes a value and the bare name for the others, whose value
// text is left out.
std::string synopsisOf(const CommandLineEntry_s& entry) {
  std::string text = entry.name;
  if (takesValue(entry)) text += std::string("=") + entry.value;
  return text;
}

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const CommandLineEntry_s> commandLineEntries() {
  return kCommandLineEntries;
}

// Starts at 1 because argv[0] is the program's name. The match is exact, so "-noupdater=1" does
// not count as "-noupdater".
bool hasSwitch(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], name) == 0) return true;
  return false;
}

// Gathers everything in one pass and decides afterwards, so key=value arguments may come in any
// order; of a repeated FrontEnd or GfxDevice the last one counts. "GfxDevice=gl seed=7" gives
// false because of the match argument, and adding "FrontEnd=1" makes it true.
bool frontEndRequested(int argc, char** argv) {
  const char* frontEnd = nullptr;
  bool windowed = false;
  bool matchArgument = false;
  for (int i = 1; i < argc; ++i) {
    // A null argument is read as empty text, which has no "=" and is skipped.
    const std::string_view argument = argv[i] ? argv[i] : "";
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    const std::string_view key = argument.substr(0, equals);
    const std::string_view value = argument.substr(equals + 1);
    // A null frontEnd means that the setting was not given. That differs from "FrontEnd=" with
    // nothing after it, which is given and means no.
    if (key == "FrontEnd") frontEnd = argv[i] + equals + 1;
    if (key == "GfxDevice") windowed = value == "gl";
    // These names are kept apart from the table, so a new match argument that should keep the
    // menus closed has to be added here as well.
    for (const char* name : {"preset", "seed", "turns", "aiProcess", "hashLog"})
      if (key == name) matchArgument = true;
  }
  // The explicit setting wins over the window, the script and the match arguments, and the exact
  // text "1" is what counts as yes.
  if (frontEnd) return std::strcmp(frontEnd, "1") == 0;
  // An entry script is looked for in first place alone: a non-empty argv[1] that is neither an
  // option nor key=value. The argc and null tests must come first, as there may be no argv[1] to
  // read.
  const bool entryScript = argc > 1 && argv[1] && *argv[1] && argv[1][0] != '-' &&
                           !std::strchr(argv[1], '=');
  return windowed && !entryScript && !matchArgument;
}

// Help and Version return at once, even after an unknown option, so "-foo --help" gives Help. A
// refusal is noted and the loop goes on, to find them further along.
CommandLineCheck_s checkCommandLine(int argc, char** argv) {
  CommandLineCheck_s check;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // An argument with an "=" is passed over even when it starts with "-". A lone "-" goes on to
    // the switch test and is refused.
    if (!argument || argument[0] != '-' || std::strchr(argument, '=')) continue;
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
      return {CommandLineAction_e::Help, {}};
    if (std::strcmp(argument, "--version") == 0) return {CommandLineAction_e::Version, {}};
    // The test of the action keeps the first unknown option: for "-a -b" the refused text stays
    // "-a".
    if (!isSwitch(argument) && check.action == CommandLineAction_e::Run) {
      check.action = CommandLineAction_e::Refuse;
      check.refused = argument;
    }
  }
  return check;
}

// The known keys are matched with their letter case, the suggestions without it. "Seed=5" is
// therefore warned about, and "seed", at distance 0, is suggested.
std::string unknownSettingWarning(const char* argument) {
  if (!argument || argument[0] == '-') return {};
  const char* equals = std::strchr(argument, '=');
  // An argument that begins with "=" has no key to judge.
  if (!equals || equals == argument) return {};
  const std::string_view key(argument, static_cast<std::size_t>(equals - argument));
  const CommandLineEntry_s* nearest = nullptr;
  std::size_t nearestDistance = 0;
  for (const CommandLineEntry_s& entry : kCommandLineEntries) {
    if (!takesValue(entry)) continue;
    if (key == entry.name) return {};
    const std::size_t distance = editDistance(key, entry.name);
    // The first candidate is taken whatever its distance; after that the strict comparison keeps
    // the earlier of two equally near names.
    if (!nearest || distance < nearestDistance) {
      nearest = &entry;
      nearestDistance = distance;
    }
  }
  // The limit below grows with the key: up to 8 letters allow 2 edits, 12 letters allow 4. A key
  // further than that from every known name gets the warning without a suggestion.
  std::string warning = "vorsk: unknown setting '" + std::string(key) + "'";
  // A name two edits away (or a third of a long name) is taken for a typo.
  if (nearest && nearestDistance <= std::max<std::size_t>(2, key.size() / 3))
    warning += std::string(" (did you mean '") + nearest->name + "'?)";
  return warning;
}

// Goes through the whole table once for each title, so the entries of a group need not stand
// together in it.
void printUsage(std::FILE* out) {
  std::fputs(
      "usage: vorsk [ENTRY.cs] [KEY=VALUE ...] [OPTION ...]\n"
      "Runs the game: the entry script (main.cs unless one is named) on the game's\n"
      "script engine, then the game loop until the game quits. The main job plays a\n"
      "match between two computer opponents and prints its record on standard\n"
      "output; timings and errors go to standard error. A script prints a line on\n"
      "standard output with writeLine(text, ...), on standard error with\n"
      "writeErrorLine(text, ...).\n",
      out);
  for (const auto& title : kGroupTitles) {
    std::fprintf(out, "\n%s:\n", title.title);
    for (const CommandLineEntry_s& entry : kCommandLineEntries) {
      if (entry.group != title.group) continue;
      const std::string synopsis = synopsisOf(entry);
      // The help's first line beside the synopsis, or below it when the
      // synopsis is too long; further lines are indented alike.
      std::string_view help = entry.help;
      bool first = true;
      // Cuts the help at its newlines. Both forms of the synopsis are printed inside this loop, so
      // an entry with an empty help text would not appear at all.
      while (!help.empty()) {
        // find gives npos on the last line, which min turns into the length that is left.
        const std::size_t end = std::min(help.find('\n'), help.size());
        const std::string_view line = help.substr(0, end);
        // 18 is the width of the synopsis column in the formats below. "seed=N" has 6 characters
        // and shares its line with the help; "preset=duel|standard|large" has 26, so it stands
        // alone and its help starts on the next line.
        if (first && synopsis.size() <= 18) {
          // The length is passed along because the line is a view into a longer text, with no null
          // at its own end.
          std::fprintf(out, "  %-18s %.*s\n", synopsis.c_str(), int(line.size()), line.data());
        } else {
          if (first) std::fprintf(out, "  %s\n", synopsis.c_str());
          std::fprintf(out, "  %-18s %.*s\n", "", int(line.size()), line.data());
        }
        first = false;
        // Steps over the newline. After the last line the view becomes empty, which ends the loop.
        help = end < help.size() ? help.substr(end + 1) : std::string_view();
      }
    }
  }
}

void printUsageHint(std::FILE* out) {
  std::fputs("vorsk: 'vorsk --help' lists the options, the match arguments and the settings\n",
             out);
}

void printVersion(std::FILE* out) {
  std::fprintf(out, "vorsk build %s (commit %s)\n", Game::kBuildNumber, VORSK_COMMIT);
}
