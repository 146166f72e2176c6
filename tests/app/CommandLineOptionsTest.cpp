/*
 * Checks the command line rules with tables of arguments and expected results: the action chosen,
 * the warning for an unknown setting and whether the front end starts. The help text is checked
 * against the option table itself, so a new entry is covered without a change here.
 */
#include "app/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(CommandLineOptions, TheProgramsOwnOptionsAndTheRefusedOnes) {
  struct Case {
    std::vector<std::string> arguments;  // after the program name
    CommandLineAction_e action;
    const char* refused;
  };
  // An unknown word with a leading dash is refused unless it contains '='. Matching is
  // case-sensitive, so "-DontUsePackages" is refused although "-dontusepackages" runs. With two
  // unknown options the first is reported.
  const Case cases[] = {
      {{}, CommandLineAction_e::Run, ""},
      {{"main.cs", "SaveGameDir=/tmp/x", "-dontusepackages"}, CommandLineAction_e::Run, ""},
      {{"-noupdater", "-grandServer", "-noscaleform", "-aiProcess"}, CommandLineAction_e::Run, ""},
      {{"-odd=value"}, CommandLineAction_e::Run, ""},  // a setting, not an option
      {{"--help"}, CommandLineAction_e::Help, ""},
      {{"x.cs", "-h"}, CommandLineAction_e::Help, ""},
      {{"--version"}, CommandLineAction_e::Version, ""},
      {{"-x"}, CommandLineAction_e::Refuse, "-x"},
      {{"-DontUsePackages"}, CommandLineAction_e::Refuse, "-DontUsePackages"},
      {{"--headless", "-y"}, CommandLineAction_e::Refuse, "--headless"},
      {{"-x", "--help"}, CommandLineAction_e::Help, ""},  // help wins wherever it stands
  };
  for (const Case& c : cases) {
    std::vector<std::string> copies = {"vorsk"};
    copies.insert(copies.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of copies, which must not grow or change from here on.
    for (std::string& copy : copies) argv.push_back(copy.data());
    // Ends the array as main's argv does; the count passed on leaves this entry out.
    argv.push_back(nullptr);
    const CommandLineCheck_s check = checkCommandLine(static_cast<int>(copies.size()), argv.data());
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(check.action, c.action) << name;
    EXPECT_EQ(check.refused, c.refused) << name;
  }
}

TEST(CommandLineOptions, AKeyNothingReadsIsNamedWithTheNearestKnownKey) {
  struct Case {
    const char* argument;
    const char* warning;
  };
  // Known keys, script names, dash options and an empty key give no warning.
  // "SaveGameDir=/tmp/a=b" shows that a value may itself contain '='. A key that differs only in
  // case is unknown but still gets a suggestion, while "colour" is near no known key and gets
  // none.
  const Case cases[] = {
      {"seed=5", ""},
      {"GfxDevice=gl", ""},
      {"SaveGameDir=/tmp/a=b", ""},
      {"main.cs", ""},
      {"-dontusepackages", ""},
      {"=5", ""},
      {"sed=5", "vorsk: unknown setting 'sed' (did you mean 'seed'?)"},
      {"Preset=duel", "vorsk: unknown setting 'Preset' (did you mean 'preset'?)"},
      {"aiport=1", "vorsk: unknown setting 'aiport' (did you mean 'AIPort'?)"},
      {"savegamedir=x", "vorsk: unknown setting 'savegamedir' (did you mean 'SaveGameDir'?)"},
      {"colour=red", "vorsk: unknown setting 'colour'"},
  };
  for (const Case& c : cases) EXPECT_EQ(unknownSettingWarning(c.argument), c.warning) << c.argument;
}

TEST(CommandLineOptions, TheHelpListsEveryEntryOfTheTable) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  printUsage(out);
  // Closing the stream brings text and size up to date, so both are read only afterwards. The
  // buffer belongs to the caller and is freed once copied.
  std::fclose(out);
  const std::string help(text, size);
  std::free(text);
  for (const CommandLineEntry_s& entry : commandLineEntries())
    EXPECT_NE(help.find(entry.name), std::string::npos) << entry.name;
}

}  // namespace

namespace {

TEST(CommandLineOptions, TheFrontEndRunsInAWindowWithoutAnEntryScriptOrAMatchArgument) {
  const struct {
    std::vector<const char*> arguments;
    bool frontEnd;
  } cases[] = {
      {{}, false},
      {{"GfxDevice=gl"}, true},
      {{"GfxDevice=null"}, false},
      {{"GfxDevice=gl", "preset=duel"}, false},
      {{"GfxDevice=gl", "seed=3"}, false},
      {{"GfxDevice=gl", "hashLog=h.txt"}, false},
      {{"play.cs", "GfxDevice=gl"}, false},
      {{"GfxDevice=gl", "-noscaleform"}, true},
      {{"GfxDevice=gl", "FrontEnd=0"}, false},
      {{"FrontEnd=1", "-noscaleform"}, true},
      {{"FrontEnd=1", "preset=duel"}, true},
  };
  for (const auto& c : cases) {
    // This array has no closing null, so the function must go by the count. It must not write to
    // the arguments either, since they are string literals.
    std::vector<char*> argv{const_cast<char*>("vorsk")};
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    EXPECT_EQ(frontEndRequested(static_cast<int>(argv.size()), argv.data()), c.frontEnd)
        << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

}  // namespace
