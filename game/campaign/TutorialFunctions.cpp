// The scripts' start of a tutorial and their question whether one runs.
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/TutorialManager.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerTutorialFunctions);

CONSOLE_GROUP_BEGIN(Tutorial, "QVL Tutorial functions.");

// (number, path): starts the tutorial of that number from the file.
CONSOLE_FUNCTION(LoadTutorial, void, 3, 3, "(number, path)") {
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->LoadTutorial(Con::toInt(argv[1]), argv[2]);
}

// (): whether a tutorial runs.
CONSOLE_FUNCTION(IsInTutorial, bool, 1, 1, "()") {
  const TutorialManager_c* tutorial = getTutorialManager();
  return tutorial != nullptr && tutorial->IsInTutorial();
}

CONSOLE_GROUP_END(Tutorial);
