/*
 * Runs the game's HUD on invented content, with no match behind it. Load starts the UI, sets one
 * fake object in place of the game mode and the wheel's action, fills the screens and steps the UI
 * until it has settled; Draw then advances it by the scene's clock. With printing on, movie calls
 * pass through a handler that writes them out before handing them on, and the fake reports what
 * reaches it. The HUD is given pointers to the fake and to a message stored in the scene, so the
 * destructor detaches both before tearing down the rest.
 */
#include "tools/vorsk-view/SceneHUD.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/input/DXInputSystem.h"
#include "engine/ui/QVLGFxAdaptors.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/input/InputController.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/hud/HUDInterface.h"
#include "game/ui/hud/MPHudIndicatorInterface.h"
#include "game/ui/hud/OverlayMessageInterface.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/os/sdl/SdlWindow.h"
#include "platform/uikit/Kit.h"
#include "tools/vorsk-view/ViewerUI.h"

namespace vorsk_view {

namespace {

// The UI is run this long before the first frame, so that the fades are done.
constexpr float kSettleSeconds = 1.0f;
constexpr float kSettleStep = 1.0f / 30.0f;

// Prints a movie's call, then hands it to the HUD's screen as the game does.
class PrintingCalls_c : public uikit::ExternalInterfaceHandler {
 public:
  explicit PrintingCalls_c(std::shared_ptr<uikit::ExternalInterfaceHandler> next) : m_next(std::move(next)) {}
  void Callback(uikit::Movie& movie, const char* method, const uikit::Value* args, unsigned count) override {
    std::string line = std::string("call ") + method;
    for (unsigned i = 0; i < count; ++i) line += " " + args[i].Describe();
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so that a program reading the output through a pipe sees each call as
    // it happens.
    std::fflush(stdout);
    if (m_next) m_next->Callback(movie, method, args, count);
    // The scripts that go on to the next message are not run here: either
    // call takes the message away.
    const std::string name = method;
    // The comparison is on a std::string because == on the bare method pointer would compare
    // addresses. The message goes only after the next handler has had the call.
    if (name == "NEXT_IM" || name == "HIDE_IM") getHUDManager()->HideIM();
  }

 private:
  std::shared_ptr<uikit::ExternalInterfaceHandler> m_next;
};

void note(bool print, const char* line) {
  if (!print) return;
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

// The mode and the wheel's action behind the HUD: each says what it was asked.
class HUDFakes_c : public CommandWheelAction {
 public:
  // With print off the fake stays silent but is still installed, so the HUD has an object to call
  // either way.
  explicit HUDFakes_c(bool print) : m_print(print) {}
  void onCommandButton() override { note(m_print, "mode command"); }
  void onLockButton() override { note(m_print, "mode lock"); }
  void onConfirmButton() override { note(m_print, "mode confirm"); }
  void onUndoButton() override { note(m_print, "mode undo"); }
  void OnOverlayAnswer(bool answer) override { note(m_print, answer ? "mode overlay yes" : "mode overlay no"); }
  void selectCommand(int segment) override {
    char line[32];
    // The longest int takes 11 characters, so the text needs at most 25 bytes with its terminator
    // and fits the 32.
    std::snprintf(line, sizeof line, "wheel select %d", segment);
    note(m_print, line);
  }
  void executeCommand() override { note(m_print, "wheel execute"); }

 private:
  bool m_print;
};

SceneHUD_c::SceneHUD_c(bool printCalls) : m_printCalls(printCalls) {}

SceneHUD_c::~SceneHUD_c() {
  // Without m_ui the HUD manager is not asked for, as when Load never ran.
  if (HUDManager_c* hud = m_ui ? getHUDManager() : nullptr) {
    hud->SetCommandWheelAction(nullptr);
    hud->HideIM();
  }
  // The managers go while the UI that holds their screens still exists. The controller, which was
  // given the fake as its mode, goes before m_fakes, a member that outlives this body. The input
  // system is last because the screens read the pointer from it.
  destroyHUDManager();
  destroyInterfaceLayerManager();
  delete m_ui;
  InputController_c::Destroy();
  delete m_input;
}

void SceneHUD_c::UseWindow(os::SdlWindow* window) { m_window = window; }

bool SceneHUD_c::Load(std::string& error) {
  std::shared_ptr<uikit::ExternalInterfaceHandler> calls;
  if (m_printCalls)
    calls = std::make_shared<PrintingCalls_c>(std::make_shared<qvl::QVLGFx_ExternalInterfaceHandler_c>());
  // Success is judged by error staying empty, so the caller has to pass in an empty string. The
  // result is stored before the test, which leaves it to the destructor even on failure.
  m_ui = startViewerUI(m_registry, std::move(calls), error);
  if (!error.empty()) return false;
  // Made before ShowScreens, which hands this pointer to the wheel and the overlay.
  m_fakes = std::make_unique<HUDFakes_c>(m_printCalls);
  InputController_c::Create()->SetCurrentMode(m_fakes.get());
  // Only a shown window's pointer is the player's.
  SDL_Window* window = m_window ? m_window->GetSdlWindow() : nullptr;
  // For a hidden window, or none, m_input is left as it was and Draw skips the input update when
  // it is null.
  if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0)
    m_input = qvl::DXInputSystem_c::Create(new input::SdlInput(window));
  ShowScreens();
  // About thirty small updates rather than one jump of a second, so the movies advance as they
  // would at 30 frames a second.
  for (float t = 0; t < kSettleSeconds; t += kSettleStep) m_ui->Update(kSettleStep);
  return true;
}

void SceneHUD_c::ShowScreens() {
  HUDManager_c* hud = getHUDManager();
  // The screens have to be created before the calls below can show and fill them.
  hud->CreateInterfaces();
  hud->ShowMainHUD(true);
  HUDInterface_c* main = hud->GetMainHUD();
  main->SetPrevNextTurns(2, true, true, 10000, 15000);
  main->SetTimelinePosition(0.45f, 12340);
  main->SetPlayPaused(true);
  hud->EnableCommandButton(true);
  hud->SetLockButtonMode(true, false);
  hud->EnableConfirmButton(true);
  hud->SetConfirmButtonMode(qvl::hashString("CONFIRM"));
  hud->EnableUndoButton(true);
  hud->SetUndoButtonMode(qvl::hashString("UNDO"));
  m_message.who = "Sh";
  m_message.text = "Two guards hold the east door. Send the breacher in first.";
  // The message is a member because its address is passed here and it stays on show after this
  // function returns.
  hud->ShowIM(&m_message, nullptr, false);
  hud->EnableTimeBar(true);

  hud->SetCommandWheelShown(true);
  hud->SetCommandWheelAction(m_fakes.get());
  hud->SetCommandWheelScale(0.75f);
  hud->GetCommandWheel()->SetWheelPosToMouse(false, 0.1f, 0.6f);
  hud->HighlightWheelSegment(1);
  hud->LockWheelSegment(5, true, false);

  HintStringList hints;
  hints.startNow = true;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addText("Left click: select");
  hints.addText("Right drag: pan");
  hints.addText("Wheel: zoom");
  hud->SetHintStrings(hints, true);

  // The indicator exists only in an online match; the scene makes it itself.
  MPHudIndicatorInterface_c* indicator = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface("QVLMPHudIndicator", &indicator);
  // If the indicator cannot be loaded it is simply left out, and the other screens are still
  // shown.
  if (indicator->Load(nullptr)) {
    getInterfaceLayerManager()->SetLayer(handle, HUDManager_c::kIndicatorLayer);
    indicator->SetScale(HUDManager_c::kHUDScale);
    indicator->SetOpponentName("Marlowe");
    indicator->SetOpponentPrimedString(1);
    indicator->SetOpponentStatus(0);
    indicator->SetOpponentSpeaking(true);
    indicator->SetExpanded(true);
    indicator->Show();
  }

  VsMessageDesc versus;
  versus.turn = 3;
  versus.turnLimit = 5;
  versus.textA.literal = "Turn result";
  versus.textB.literal = "Blue took the east door";
  versus.rows[0].label.literal = "Blue";
  versus.rows[0].score = 2;
  versus.rows[1].label.literal = "Red";
  versus.rows[1].score = 1;
  // The numbers run on from one side to the other, 1 to 4 here and 5 to 7 below, so no two icons
  // share one.
  for (int i = 0; i < 4; ++i) versus.AddPlayerIcon(0, i + 1, i == 3, i == 0, 0.34f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) versus.AddPlayerIcon(1, i + 5, i == 2, false, 1.0f, 0.0f, 0.0f, 1.0f);
  versus.hasButtons = true;
  versus.mainButton.literal = "Continue";
  versus.buttons[0].literal = "Replay";
  hud->ShowVsMessage(versus);
  hud->ShowOverlayTimed(-1.0f, m_fakes.get());

  hud->SetProcessingActive(true);
  hud->SetProcessingProgress(0.6f);
}

void SceneHUD_c::Draw(float time, int /*width*/, int /*height*/) {
  // A clock that stands still or goes back gives a step of 0, never a negative one. After 2.0 then
  // 1.5 the step is 0, and 1.6 next gives 0.1, as the last time follows the clock down.
  const float dt = time > m_lastTime ? time - m_lastTime : 0.0f;
  m_lastTime = time;
  // The screens read the pointer from the input system, as in the game.
  if (m_input) m_input->Update(dt);
  m_ui->Update(dt);
  m_ui->DrawFrame();
}

}  // namespace vorsk_view
