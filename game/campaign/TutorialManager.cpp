#include "game/campaign/TutorialManager.h"

TutorialManager_c* getTutorialManager() {
  return TutorialManager_c::Instance();
}
