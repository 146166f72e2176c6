// The scripts' start of a tutorial, their question whether one runs and
// which step it is at.
#include <cstdio>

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

// (): "INDEX TYPE COUNT" of the running tutorial's current step (type 83
// without one), for the scripts that follow a tutorial; "" when none runs.
CONSOLE_FUNCTION(getTutorialStep, const char*, 1, 1, "()") {
  const TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial == nullptr || !tutorial->IsInTutorial()) return "";
  char* text = Con::allocateReturnBuffer(48);
  std::snprintf(text, 48, "%d %d %d", tutorial->GetCurrentStepIndex(),
                tutorial->GetCurrentStepType(), tutorial->GetStepCount());
  return text;
}

CONSOLE_GROUP_END(Tutorial);
