// The console functions of the progress bar shown through the turn
// transition: they start and end the transition's bar states and set the
// bar's value, and the loading screen's frames. Without a HUD the value is
// only stored.
#include <string>

#include "game/input/InputController.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/HUDManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerProgressBarConsoleFunctions);

namespace {

constexpr std::uint32_t kTransitionIdle = 16;
constexpr std::uint32_t kTransitionTurnBar = 0;
constexpr std::uint32_t kTransitionEncounterBar = 5;
constexpr std::uint32_t kTransitionBarOff = 10;
constexpr float kDefaultStep = 0.1f;

VorskManager* match(const char* function) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) logConsoleRefusal(function, "no match");
  return m;
}

template <std::uint32_t State>
const char* progressBarOn(int, const char** argv) {
  VorskManager* m = match(argv[0]);
  if (m == nullptr || m->getTransitionState() != kTransitionIdle) return "";
  m->setTransitionState(State);
  getHUDManager()->FadeOutOverlay();
  return "";
}

// The bar goes with the fade into the match; the pointer is put back to the
// middle of the window.
const char* triggerProgressBarOff(int, const char** argv) {
  VorskManager* m = match(argv[0]);
  if (m == nullptr) return "";
  m->setTransitionState(kTransitionBarOff);
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) {
    const int x = view->GetWidth() / 2;
    const int y = view->GetHeight() / 2;
    view->SetScreenPoint(x, y);
    if (InputController_c* input = InputController_c::Instance()) input->SetScreenPoint(x, y);
  }
  return "";
}

const char* waitForProgressBarTransition(int, const char** argv) {
  VorskManager* m = match(argv[0]);
  return Con::getBoolArg(m != nullptr && m->getTransitionState() == kTransitionIdle);
}

const char* setProgressBarValue(int, const char** argv) {
  float value = 0.0f;
  if (!readFloatArgument(argv[0], argv[1], value)) return "";
  if (VorskManager* m = match(argv[0])) m->setLoadProgress(value);
  return "";
}

// One frame of the loading screen, as the render view paces them.
const char* updateLoadingScreen(int, const char**) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->RenderLoadingFrame();
  return "";
}

const ConsoleRow kProgressBarRows[] = {
    {"triggerProgressBarOn", 0, "()", &progressBarOn<kTransitionTurnBar>},
    {"triggerEncProgressBarOn", 0, "()", &progressBarOn<kTransitionEncounterBar>},
    {"triggerProgressBarOff", 0, "()", &triggerProgressBarOff},
    {"waitForProgressBarTransition", 0, "()", &waitForProgressBarTransition},
    {"setProgressBarValue", 1, "(value)", &setProgressBarValue},
    {"UpdateLoadingScreen", 0, "()", &updateLoadingScreen},
};

}  // namespace

void VorskManager::setLoadProgress(float value) {
  getHUDManager()->SetProcessingProgress(value);
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->RenderLoadingFrame();
  m_loadProgress = value;
}

CONSOLE_FILE_STEP(progressBarRowsStep, registerConsoleRows(kProgressBarRows));

// ([step]): the bar's value plus the step, 0.1 without one.
CONSOLE_FUNCTION(incProgressBar, void, 1, 2, "([step])") {
  float step = kDefaultStep;
  if (argc > 1 && !readFloatArgument(argv[0], argv[1], step)) return;
  if (VorskManager* m = match(argv[0])) m->setLoadProgress(m->getLoadProgress() + step);
}
