// The "Startup" console group: what the entry script needs to report the
// engine's start on standard output.
#include <cstdio>
#include <string>

#include "app/ConsoleRegistration.h"
#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/config/ConfigSystem.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerStartupReport);

CONSOLE_GROUP_BEGIN(Startup, "Start-up report functions.");

// The minimum of 2 counts the function's own name, so at least one text is required; the 0 sets no
// upper limit.
CONSOLE_FUNCTION(writeLine, void, 2, 0,
                 "writeLine(text [, ...]) Writes the texts and a newline to standard output.") {
  std::string line;
  // Starts at 1 because argv[0] is the function's name. Nothing is put between the texts: "a", "b"
  // gives "ab".
  for (int i = 1; i < argc; ++i) line += argv[i];
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Standard output is buffered in blocks when it is a pipe or file; the flush hands the line over
  // at once.
  std::fflush(stdout);
}

CONSOLE_FUNCTION(writeErrorLine, void, 2, 0,
                 "writeErrorLine(text [, ...]) Writes the texts and a newline to standard error.") {
  std::string line;
  for (int i = 1; i < argc; ++i) line += argv[i];
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

CONSOLE_FUNCTION(getLanguageName, const char*, 1, 1,
                 "getLanguageName() The language start-up chose.") {
  return getStartupLanguageName();
}

CONSOLE_FUNCTION(
    getMountedPacks, const char*, 1, 1,
    "getMountedPacks() The packs mounted at start-up that answer reads, separated by spaces.") {
  Game* game = Game::getInstance();
  std::string text;
  if (game) {
    for (const std::string& pack : game->getUsablePacks()) {
      if (!text.empty()) text += ' ';
      text += pack;
    }
  }
  // The text is a local, so the result has to be a copy that outlives this call.
  return Con::copyToReturnBuffer(text);
}

CONSOLE_FUNCTION(
    getConfigValue, const char*, 3, 3,
    "getConfigValue(namespace, name) The configuration variable's value as text, or \"\".") {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  // Scripts pass the namespace first, while FindVariable takes the name first, hence argv[2]
  // before argv[1].
  qvl::ConfigVar_c* variable = config ? config->FindVariable(argv[2], argv[1]) : nullptr;
  if (!variable) return "";
  qvl::String_c text;
  // A string variable gives its text directly; the other types are formatted into it by ToString.
  if (variable->GetType() == qvl::CONFIGVAR_STRING)
    text = variable->GetString();
  else
    variable->ToString(text);
  return Con::copyToReturnBuffer(text.Data());
}

CONSOLE_GROUP_END(Startup);
