// The console functions of the match's information texts, the languages the
// location service reports, and the front-end steps a match calls at its end.
#include <string>

#include "engine/system/Location.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerMatchInfoConsoleFunctions);

namespace {

// (title, gameMode, aiType, aiLevel, turnLimit)
const char* updateISSettings(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return "";
  }
  m->setMatchInfoTexts({argv[1], std::string("Game mode: ") + argv[2],
                        std::string("AI type: ") + argv[3], std::string("AI level: ") + argv[4],
                        std::string("Turn limit: ") + argv[5]});
  return "";
}

// The outcome is shown by the front end, which has no pages yet.
const char* doNothing(int, const char**) {
  return "";
}

// The online service's language, then the system's.
const char* getPSNLanguage(int, const char**) {
  const qvl::Location_c* location = qvl::Location_c::GetInstance();
  return Con::getIntArg(location != nullptr ? location->GetOnlineLanguage() : 0);
}

const char* getSystemLanguage(int, const char**) {
  const qvl::Location_c* location = qvl::Location_c::GetInstance();
  return Con::getIntArg(location != nullptr ? location->GetSystemLanguage() : 0);
}

const ConsoleRow kMatchInfoRows[] = {
    {"UpdateISSettings", 5, "(title, gameMode, aiType, aiLevel, turnLimit)", &updateISSettings},
    {"PlayOutcomeOnNextClick", 0, "()", &doNothing},
    {"GetPSNLanguage", 0, "()", &getPSNLanguage},
    {"GetSystemLanguage", 0, "()", &getSystemLanguage},
};

}  // namespace

CONSOLE_FILE_STEP(matchInfoRowsStep, registerConsoleRows(kMatchInfoRows));
