#include "game/campaign/TutorialManager.h"

#include "platform/script/Console.h"

TutorialManager_c* getTutorialManager() {
  return TutorialManager_c::Instance();
}

void TutorialManager_c::LoadTutorial(int number, const char*) {
  m_number = number;
}

void TutorialManager_c::ExitTutorial() {
  m_number = -1;
  Con::executef("ExitQVLTutorial");
}
