#include "app/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLineOptions, TheProgramsOwnOptionsAndTheRefusedOnes) {
  struct Case {
    std::vector<std::string> arguments;  // after the program name
    CommandLineAction_e action;
    const char* refused;
  };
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
    for (std::string& copy : copies) argv.push_back(copy.data());
    argv.push_back(nullptr);
    const CommandLineCheck_s check = checkCommandLine(static_cast<int>(copies.size()), argv.data());
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(check.action, c.action) << name;
    EXPECT_EQ(check.refused, c.refused) << name;
  }
}

}  // namespace
