/*
 * Runs the screens between turns. In the overlay modes, enter shows a HUD overlay and stores the
 * following mode in nextMode, and the overlay's answer triggers the switch; their update does
 * nothing. The base enter and exit take and give back panning, input capture and the multiplayer
 * indicator, so derived modes call the base first and then change single settings. The turn-start
 * screen can put a message box between the answer and the switch. The intro stands apart: it has
 * no overlay and polls the intro camera instead.
 */
#include "game/match/modes/TurnFlowModes.h"

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/match/modes/ActionCallback.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/hud/HUDTexts.h"
#include "game/ui/hud/VsMessageDesc.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

namespace {

constexpr std::int32_t kCampaignMission = 1;
constexpr std::int32_t kTurnStartMode = 15;
constexpr std::int32_t kWaitingMode = 14;
// The overlay stays until it is answered.
constexpr float kUntilAnswered = -1.0f;
constexpr int kActionDelete = 3;
constexpr int kCallerLevel = 2;

LocalisedTextRef textOf(const char* tag) { return {qvl::hashString(tag), ""}; }

// The script is asked afresh on each call. It is a free function because IntroMode, which does not
// derive from TurnFlowMode, needs the same answer.
bool scriptSaysWaiting() { return Con::toBool(Con::executef("IsWaitingForOpponentTurn")); }

void setCameraPanning(bool enabled) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetCameraPanEnabled(enabled);
}

void setCameraControl(bool enabled) {
  if (MatchPresentation* view = MatchPresentation::attached()) view->setCameraControl(enabled);
}

void setUICapture(bool captured) {
  if (InputController_c* input = InputController_c::Instance()) input->uiCapture = captured;
}

// The overlay with its text and mode, shown for the time (seconds, or until
// answered), answering the mode.
void showOverlay(const char* text, int turn, int overlayMode, float seconds, ActionMode* owner) {
  // Text and mode are set before the overlay is shown. The owner then gets the answer through
  // OnOverlayAnswer, which leads to onOverlayClosed.
  HUDManager_c* hud = getHUDManager();
  hud->SetOverlayMessage(text, turn, 0);
  hud->SetOverlayMode(overlayMode);
  hud->ShowOverlayTimed(seconds, owner);
}

}  // namespace

// --- TurnFlowMode ----------------------------------------------------------------

bool TurnFlowMode::waitingForOpponent() { return scriptSaysWaiting(); }

// The confirm button, hint bar and time bar switched off here are not given back by the base exit.
// A derived mode that needs them must restore them itself.
void TurnFlowMode::enter(int previous) {
  ActionModeBase::enter(previous);
  setCameraPanning(false);
  HUDManager_c* hud = getHUDManager();
  hud->EnableConfirmButton(false);
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
  hud->ShowMPHudIndicator(false);
  setUICapture(true);
}

void TurnFlowMode::exit(int next) {
  ActionModeBase::exit(next);
  getHUDManager()->ShowMPHudIndicator(true);
  setCameraPanning(true);
  setUICapture(false);
}

// Without the choice no command is run, but the switch still happens, so nextMode must have been
// set by enter.
void TurnFlowMode::onOverlayClosed(bool choice) {
  VorskManager* manager = match();
  if (choice && manager != nullptr) manager->runCommandForOwnUnits();
  switchTo(nextMode);
}

// --- 14: waiting, or the turn's outcome ------------------------------------------

void WaitingMode::enter(int previous) {
  TurnFlowMode::enter(previous);
  VorskManager* manager = match();
  if (manager == nullptr) return;
  // Waiting needs both: the script says so and the opponent's turn has not arrived. If the script
  // says waiting but the turn is ready, the outcome is shown at once.
  if (waitingForOpponent() && !manager->isOpponentTurnReady()) {
    showOverlay("STR_WAITING", -1, 0, kUntilAnswered, this);
    nextMode = kCommitMode;
  } else {
    // The ready flag is used up here; left set, it would make the next wait show an outcome
    // straight away.
    manager->setOpponentTurnReady(false);
    showOverlay("STR_OUTCOME", manager->getTurnNumber(), 1, kUntilAnswered, this);
    nextMode = kTurnReplayMode;
  }
  setCameraControl(false);
}

void WaitingMode::exit(int next) {
  TurnFlowMode::exit(next);
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  // The base exit leaves the time bar and camera control alone, so both are given back here.
  hud->EnableTimeBar(true);
  setCameraControl(true);
}

// --- 15 and 19: the turn-start screen ----------------------------------------------

void TurnStartMode::enter(int previous) {
  TurnFlowMode::enter(previous);
  VorskManager* manager = match();
  HUDManager_c* hud = getHUDManager();
  hud->ShowMainHUD(false);
  if (manager == nullptr) return;
  VsMessageDesc desc;
  desc.hasButtons = true;
  // The one button goes on to the planning (it reports 2: no default command).
  desc.buttons[0] = {0, hudtext::Get("STR_HUD_OVERLAY_CONTINUE", "Continue")};
  // Turn numbers count from zero inside the match, so turn 0 is shown as turn 1.
  desc.turn = manager->getTurnNumber() + 1;
  desc.turnLimit = manager->getGameTurnLimit();
  desc.textA = textOf(manager->getTurnNumber() == 0 ? "STR_FIRST_TURN"
                                                                       : "STR_TURN_START");
  // The roster: the units that are neither side units nor friendly computer
  // units, the enemies in the second row.
  if (WorldState* world = manager->getLastTurnWorld()) {
    for (WorldObject* object : world->getUnits()) {
      const auto* unit = static_cast<const Player*>(object);
      if (unit->sideUnit != 0 || unit->friendlyAI != 0) continue;
      const bool enemy = unit->getTeam() != manager->activeTeam;
      const bool out = unit->alive == 0;
      // A unit gets one of three looks: alive sets neither flag, out with no boxes sets the first,
      // and out with, say, two boxes sets only the second.
      const bool withBoxes = out && unit->collectedBoxIds.Count() > 0;
      const Colour4 colour = manager->getUnitColour(*unit);
      desc.AddPlayerIcon(enemy ? 1 : 0, unit->unitClass, out && !withBoxes, withBoxes, colour.r,
                         colour.g, colour.b, 1.0f);
    }
  }
  hud->ShowVsMessage(desc);
  hud->SetOverlayMode(3);
  hud->ShowOverlayTimed(kUntilAnswered, this);
  // The order ranks the cases: a finished match goes to the review even if the script still says
  // waiting, and waiting comes before bidding. Planning is what remains.
  if (manager->isGameOver())
    nextMode = kReviewMode;
  else if (waitingForOpponent())
    nextMode = kWaitingMode;
  else if (manager->biddingPhase != 0)
    nextMode = kBidMode;
  else
    nextMode = kPathMode;
  hud->EnableTimeBar(false);
  setCameraControl(false);
}

void TurnStartMode::exit(int next) {
  TurnFlowMode::exit(next);
  VorskManager* manager = match();
  // The turn-start state is applied before the script callback and before the turn number is
  // compared with the limit below, so both see the state after it.
  if (manager != nullptr) manager->applyTurnStartState(false);
  Con::executef("onMoveIntoCurrentTurn");
  HUDManager_c* hud = getHUDManager();
  if (manager != nullptr && manager->getTurnNumber() == manager->getGameTurnLimit()) {
    HintStringList hints;
    hints.displayTime = 5.0f;
    hints.addTextId(qvl::hashString("STR_LAST_TURN"));
    hud->SetHintStrings(hints, false);
  } else {
    hud->HideHintBar(false);
  }
  setCameraControl(true);
  hud->ShowMainHUD(true);
  hud->EnableCommandButton(true);
  hud->ShowMPHudIndicator(true);
  // In the tutorial the time bar stays off, as enter left it.
  if (!inTutorial()) hud->EnableTimeBar(true);
}

void TurnStartMode::onOverlayClosed(bool choice) {
  VorskManager* manager = match();
  if (m_afterBid) {
    // The side's role in the bid's outcome, answered through the mode.
    MessageBoxRequest request;
    // With no match the side counts as having lost the bid.
    const bool won = manager != nullptr && manager->bidWinner == manager->activeTeam;
    request.message = textOf(won ? "STR_BID_WON" : "STR_BID_LOST");
    request.addButton(0, kStrOk);
    if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
      // The callback carries the flow on when the box is answered, hence the return. Without a
      // dialog manager the answer is given directly below, so the mode cannot hang on a box that
      // never appears.
      dialogs->QueueRequest(new ActionCallback(this, &TurnStartMode::onTipAnswered, false),
                            request);
      return;
    }
    onTipAnswered(false);
    return;
  }
  // Kept in a member because the box is answered later, and onTipAnswered ignores its own
  // argument.
  applyDefaultCommand = choice;
  // One tip belongs to turn 0 and the other to turn 1, so one closing overlay queues at most one
  // box.
  const bool firstTurnTip =
      manager != nullptr && manager->isBaseSpawning() && manager->getTurnNumber() == 0;
  const bool darkTip = manager != nullptr && !firstTurnTip && manager->isDarkMode() &&
                       manager->getTurnNumber() == 1;
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if ((firstTurnTip || darkTip) && dialogs != nullptr) {
    MessageBoxRequest request;
    request.message = textOf(firstTurnTip ? "STR_TIP_FIRST_TURN" : "STR_TIP_DARK");
    request.addButton(0, kStrOk);
    dialogs->QueueRequest(new ActionCallback(this, &TurnStartMode::onTipAnswered, false), request);
    return;
  }
  onTipAnswered(false);
}

void TurnStartMode::onTipAnswered(bool) {
  VorskManager* manager = match();
  if (m_afterBid) {
    // nextMode may be the waiting mode, which would take a flag still set for an arrived turn and
    // show an outcome.
    if (manager != nullptr) manager->setOpponentTurnReady(false);
    switchTo(nextMode);
    return;
  }
  // The base version is named outright: a virtual call would come back to this class's override
  // and could queue the tip again.
  TurnFlowMode::onOverlayClosed(applyDefaultCommand);
}

// --- 16: the outcome ----------------------------------------------------------------

void OutcomeMode::enter(int previous) {
  TurnFlowMode::enter(previous);
  VorskManager* manager = match();
  // A draw is the default, for a result of zero or no match, and it plays no sound. The tutorial
  // ends in victory without looking at the result; otherwise a negative result is a defeat and a
  // positive one a victory.
  const char* text = "STR_DRAW";
  const char* effect = nullptr;
  if (inTutorial()) {
    text = "STR_VICTORY_UC";
    effect = "Success";
    Con::executef("ExitQVLTutorial");
  } else if (manager != nullptr && manager->getGameResult() < 0) {
    text = "STR_DEFEAT_UC";
    effect = "Failure";
  } else if (manager != nullptr && manager->getGameResult() > 0) {
    text = "STR_VICTORY_UC";
    effect = "Success";
  }
  if (effect != nullptr) playSound(effect);
  showOverlay(text, -1, 0, 5.0f, this);
  getHUDManager()->EnableTimeBar(false);
  nextMode = kReviewMode;
}

void OutcomeMode::exit(int next) {
  TurnFlowMode::exit(next);
  VorskManager* manager = match();
  if (manager != nullptr && manager->isGameOver()) Con::executef("guiPrime");
}

// --- 17 and 18: the replay --------------------------------------------------------------

void ReplayMode::enter(int previous) {
  TurnFlowMode::enter(previous);
  showOverlay("STR_REPLAY", -1, 0, 2.0f, this);
  if (!m_theatre) getHUDManager()->EnableTimeBar(false);
  nextMode = kReviewMode;
}

void ReplayMode::exit(int next) {
  TurnFlowMode::exit(next);
  // Playback starts only when the mode is left, after the overlay's time. The theatre is left
  // without starting it.
  if (!m_theatre) {
    if (VorskManager* manager = match()) manager->play();
  }
}

// --- 20: the intro ------------------------------------------------------------------------

void IntroMode::enter(int previous) {
  ActionModeBase::enter(previous);
  getHUDManager()->EnableConfirmButton(false);
  VorskManager* manager = match();
  // Only a match with bidding hides its living units for the intro; fallen ones are not touched.
  if (manager == nullptr || manager->biddingPhase == 0) return;
  if (WorldState* world = manager->getCurrentWorld()) {
    for (WorldObject* unit : world->getUnits())
      if (static_cast<Player*>(unit)->alive != 0) unit->setVisible(false, true);
  }
}

void IntroMode::update() {
  VorskManager* manager = match();
  if (manager == nullptr || !manager->isIntroCamDone()) return;
  // Waiting outranks the campaign check. The main HUD is switched on only for the campaign's free
  // view, since the turn-start screen hides it on entry and shows it on exit.
  std::int32_t next = kTurnStartMode;
  if (scriptSaysWaiting()) {
    next = kWaitingMode;
  } else if (manager->getMatchType() == kCampaignMission) {
    next = kFreeViewMode;
    getHUDManager()->ShowMainHUD(true);
  }
  switchTo(next);
}

void IntroMode::releaseAt(const GroundPoint&, bool) {
  // Skipping does not switch the mode here. update still does that, once the camera reports that
  // it is done.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SkipIntroCamera();
}

void IntroMode::registerInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  input->AddCaller(this, &IntroMode::onSkipAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                   kActionDelete, qvl::INPUT_PRESSED, false);
}

void IntroMode::onSkipAction(const qvl::InputInformation_c*) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SkipIntroCamera();
}
