#include "game/campaign/TutorialManager.h"

namespace {

TutorialManager_c* g_tutorial = nullptr;

}  // namespace

TutorialManager_c* TutorialManager_c::Create() {
  if (!g_tutorial) g_tutorial = new TutorialManager_c();
  return g_tutorial;
}

void TutorialManager_c::Destroy() {
  delete g_tutorial;
  g_tutorial = nullptr;
}

TutorialManager_c* getTutorialManager() {
  return g_tutorial;
}
