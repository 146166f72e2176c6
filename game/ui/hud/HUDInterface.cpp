/*
 * Turns the HUD movie's button events into calls on the match, the input controller and its
 * current mode, and sends turn, time, button and message state back to the movie. In-game messages
 * take a hold on input: ShowIM takes it once, and ReleaseInputHold gives it back when the message
 * is hidden, the movie unloads or the object is destroyed, with m_inputReleased telling whether it
 * is held. The timeline is buffered, so SetTimelinePosition stores a value and OnUpdate sends it.
 */
#include "game/ui/hud/HUDInterface.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/IMMovie.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/HUDManager.h"
#include "game/ui/hud/HUDTexts.h"
#include "game/units/Player.h"

namespace {

// HandleCallback gets events as name hashes; computing these at compile time lets them be case
// labels.
constexpr std::uint32_t kPrevTurn = qvl::constHashString("PrevTurn");
constexpr std::uint32_t kNextTurn = qvl::constHashString("NextTurn");
constexpr std::uint32_t kPlayPause = qvl::constHashString("PlayPause");
constexpr std::uint32_t kRestartTurn = qvl::constHashString("RestartTurn");
constexpr std::uint32_t kHidden = qvl::constHashString("Hidden");
constexpr std::uint32_t kHideTimebar = qvl::constHashString("HideTimebar");
constexpr std::uint32_t kShowTimebar = qvl::constHashString("ShowTimebar");
constexpr std::uint32_t kNextIM = qvl::constHashString("NEXT_IM");
constexpr std::uint32_t kHideIM = qvl::constHashString("HIDE_IM");
constexpr std::uint32_t kAutoBid = qvl::constHashString("AutoBid");
constexpr std::uint32_t kCommandButton = qvl::constHashString("CommandButtonPress");
constexpr std::uint32_t kLockButton = qvl::constHashString("LockButtonPressed");
constexpr std::uint32_t kConfirmButton = qvl::constHashString("ConfirmButtonPress");
constexpr std::uint32_t kUndoButton = qvl::constHashString("UndoButtonPress");
constexpr std::uint32_t kCheckDragEnable = qvl::constHashString("CheckDragEnable");
constexpr std::uint32_t kConfirmName = qvl::constHashString("CONFIRM");
constexpr std::uint32_t kBidName = qvl::constHashString("BID");
constexpr std::uint32_t kUndoName = qvl::constHashString("UNDO");

constexpr const char* kCommandContainer = "i_CommandButtonContainer";
constexpr const char* kLockContainer = "i_LockButtonContainer";
constexpr const char* kConfirmContainer = "i_ConfirmContainer";
constexpr const char* kUndoContainer = "i_UndoContainer";

// Whole seconds of the time in ms, rounded half up, as "%is".
std::string secondsLabel(float milliseconds) {
  char text[32];
  // Adding 0.5 before floor rounds: 1400 ms gives 1.9 and "1s", 1600 ms gives 2.1 and "2s".
  std::snprintf(text, sizeof text, "%is", static_cast<int>(std::floor(milliseconds * 0.001f + 0.5f)));
  return text;
}

// A tutorial step that waits in the playback's context holds the time
// bar's dragging back until the controller is in the playback mode.
bool tutorialHoldsDragging() {
  constexpr int kPlaybackMode = 11;
  const TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial == nullptr || !tutorial->IsInTutorial()) return false;
  const TutorialStep_c* step = tutorial->GetStep(tutorial->GetCurrentStepIndex());
  const InputController_c* input = InputController_c::Instance();
  // A missing controller counts as not in playback mode, so dragging is held then too.
  return step != nullptr && step->AllowsContext(kPlaybackMode) &&
         (input == nullptr || input->GetMode() != kPlaybackMode);
}

ActionMode* currentMode() {
  InputController_c* input = InputController_c::Instance();
  return input ? input->GetCurrentMode() : nullptr;
}

// The side whose boxes the messages count.
constexpr int kPlayerSide = 1;

// Every occurrence of the token in text replaced by the number.
void replaceAll(std::string& text, const char* token, int number) {
  const std::string value = std::to_string(number);
  const std::string key(token);
  // The search goes on behind the inserted digits, since the text's length has changed: a
  // 13-letter token replaced by "8" moves the rest 12 places to the left.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

}  // namespace

// Without this, a message open at destruction would leave the controller's callers disabled and
// this object registered for input.
HUDInterface_c::~HUDInterface_c() { ReleaseInputHold(); }

std::string HUDInterface_c::TimeLabel(float milliseconds) {
  // Rounds to tenths before printing, so snprintf has nothing left to round: 12360 ms gives 123.6,
  // plus 0.5 floors to 124, printed as "12.4s".
  const double tenths = std::floor(static_cast<double>(milliseconds) * 0.01 + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%.1fs", tenths * 0.1);
  return text;
}

std::string HUDInterface_c::ReplaceTokens(const std::string& text, HJMission* mission) {
  // Without a mission the tokens stay in the text; without a match just the two box tokens do, and
  // without a world those become 0.
  if (!mission) return text;
  std::string replaced = text;
  replaceAll(replaced, "findturnlimit", mission->getTurnLimit());
  const VorskManager* match = VorskManager::getInstance();
  const WorldState* world = match != nullptr ? match->getCurrentWorld() : nullptr;
  if (match != nullptr) {
    // The boxes side 1's units in play carry, and those side 1 got out.
    int carried = 0;
    if (world != nullptr) {
      for (const WorldObject* object : world->getUnits()) {
        const auto* unit = static_cast<const Player*>(object);
        // A unit that is no longer alive still counts if it escaped with boxes; other dead units'
        // boxes are left out.
        if (unit->getTeam() == kPlayerSide && (unit->alive != 0 || unit->hasEscapedWithBoxes()))
          carried += unit->collectedBoxIds.Count();
      }
    }
    replaceAll(replaced, "boxesCarried", carried);
    replaceAll(replaced, "boxesEscaped",
               world != nullptr ? static_cast<int>(world->teamScores[kPlayerSide]) : 0);
  }
  return replaced;
}

void HUDInterface_c::SetPrevNextTurns(int index, bool canPrev, bool canNext, float start, float end) {
  // The index counts from 0 and the label from 1, so index 0 asks for turn 1.
  Call("SetPrevNextTurns",
       {uikit::Value(hudtext::TurnLabel(index + 1)), uikit::Value(canPrev), uikit::Value(canNext)});
  // The two time strings go to the movie when either time differs from the last pair sent, while
  // the label above goes on each call.
  if (start != m_turnStartShown || end != m_turnEndShown) {
    Call("SetTurnStartEndStrings", {uikit::Value(secondsLabel(start)), uikit::Value(secondsLabel(end))});
    m_turnStartShown = start;
    m_turnEndShown = end;
  }
}

void HUDInterface_c::SetTimelinePosition(float position, float time) {
  // The time alone decides whether anything changed; a new position with the same time is dropped.
  if (time == m_timelineTime) return;
  m_timelinePosition = position;
  m_timelineTime = time;
}

void HUDInterface_c::EnableCommandButton(bool enable) {
  CallOn(kCommandContainer, "EnableCommandButton", {uikit::Value(enable)});
  CallOn(kLockContainer, "ShowLockButton", {uikit::Value(enable)});
}

void HUDInterface_c::EnableConfirmButton(bool enable) {
  CallOn(kConfirmContainer, "EnableButton", {uikit::Value(enable)});
}

void HUDInterface_c::EnableUndoButton(bool enable) {
  CallOn(kUndoContainer, "EnableButton", {uikit::Value(enable)});
}

void HUDInterface_c::SetCommandButtonMode(const std::string& icon, bool mode) {
  CallOn(kCommandContainer, "SetButtonIconType", {uikit::Value(icon)});
  CallOn(kCommandContainer, "SetMainCommandButtonMode", {uikit::Value(std::int32_t{mode ? 1 : 0})});
}

void HUDInterface_c::SetLockButtonMode(bool enable, bool mode) {
  CallOn(kLockContainer, "EnableLockButton", {uikit::Value(enable)});
  CallOn(kLockContainer, "SetLockButtonMode", {uikit::Value(std::int32_t{mode ? 1 : 0})});
}

void HUDInterface_c::SetConfirmButtonMode(std::uint32_t nameHash) {
  // CONFIRM gives 1, BID gives 2 and other hashes 0.
  const std::int32_t mode = nameHash == kConfirmName ? 1 : nameHash == kBidName ? 2 : 0;
  CallOn(kConfirmContainer, "SetConfirmButtonMode", {uikit::Value(mode)});
}

void HUDInterface_c::SetUndoButtonMode(std::uint32_t nameHash) {
  CallOn(kUndoContainer, "SetUndoButtonMode", {uikit::Value(std::int32_t{nameHash == kUndoName ? 1 : 0})});
}

void HUDInterface_c::EnableButtonControls(bool command, bool confirm) {
  CallOn(kCommandContainer, "EnableCommandButtonControl", {uikit::Value(command)});
  CallOn(kLockContainer, "ShowLockButton", {uikit::Value(command)});
  CallOn(kConfirmContainer, "EnableButtonControl", {uikit::Value(confirm)});
}

void HUDInterface_c::SetCollapsed(bool collapse, bool animate) {
  // A repeated state returns here, so neither the animation nor the button controls are sent
  // twice.
  if (collapse == m_collapsed) return;
  Call(collapse ? "Show" : "Hide", {uikit::Value(animate)});
  m_collapsed = collapse;
  EnableButtonControls(!collapse, !collapse);
}

void HUDInterface_c::ShowIM(const IMMessage* im, HJMission* mission, bool flag) {
  if (!im) return;
  m_currentIM = im;
  m_currentMission = mission;
  // The popup sound marks a change of speaker, ignoring letter case; further messages from the
  // same one, and RefreshIM, stay silent.
  if (strcasecmp(im->who.c_str(), m_speakerId.c_str()) != 0) {
    m_speakerId = im->who;
    PlayEffect("BqPopup");
  }
  VorskManager* match = VorskManager::getInstance();
  // The hold is taken on the first message of a run. A following ShowIM finds m_inputReleased
  // false and skips this, so the count, the camera and the callers are changed once and one
  // ReleaseInputHold undoes them.
  if (m_inputReleased) {
    if (match) ++match->openIMCount;
    if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->AddCameraInput(-1);
    if (qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance())
      input->AddCaller(this, &HUDInterface_c::IgnoreInput, 2, 8, 0, 0, false);
    if (InputController_c* controller = InputController_c::Instance())
      qvl::InputInterfaceSystem_c::DisableCallersOf(controller);
  }
  const bool tutorial = match && match->getMatchType() == 2;
  // A speaker without a name text gives null, sent to the movie as an empty string.
  const char* speaker = getSpeakerNameTextId(im->who.c_str());
  Call("showIM", {uikit::Value(im->who), uikit::Value(speaker ? speaker : ""),
                  uikit::Value(ReplaceTokens(im->text, mission)),
                  uikit::Value(flag), uikit::Value(tutorial), uikit::Value(1.0)});
  m_inputReleased = false;
}

void HUDInterface_c::HideIM() {
  Call("hideIM");
  m_currentIM = nullptr;
  m_currentMission = nullptr;
  // Forgets the speaker, so the same one plays the popup sound again in the next message.
  m_speakerId = "None";
  ReleaseInputHold();
}

void HUDInterface_c::ReleaseInputHold() {
  // HideIM, OnUnloaded and the destructor may each come here for one message; the later calls stop
  // at this test.
  if (m_inputReleased) return;
  if (VorskManager* match = VorskManager::getInstance(); match && match->openIMCount > 0)
    --match->openIMCount;
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->AddCameraInput(1);
  qvl::InputInterfaceSystem_c::RemoveCallersOf(this, 3);
  if (InputController_c* controller = InputController_c::Instance())
    qvl::InputInterfaceSystem_c::EnableCallersOf(controller);
  m_inputReleased = true;
}

void HUDInterface_c::RefreshIM() {
  // ShowIM fills the tokens in again, so numbers such as the carried boxes are brought up to date.
  // After an unload it also takes the input hold again, because OnUnloaded releases the hold but
  // keeps m_currentIM.
  if (m_currentIM) ShowIM(m_currentIM, m_currentMission, false);
}

bool HUDInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value*, unsigned) {
  VorskManager* match = VorskManager::getInstance();
  InputController_c* input = InputController_c::Instance();
  HUDManager_c* hud = getHUDManager();
  switch (hash) {
    case kPrevTurn:
    case kNextTurn:
      if (match) {
        if (hash == kPrevTurn)
          match->goToPreviousTurn(false);
        else
          match->goToNextTurn(false);
        match->setDisableTurnPause(false);
      }
      PlayEffect("CycleTurn");
      return true;
    case kPlayPause:
      if (input) input->TogglePlayback();
      return true;
    case kRestartTurn:
      if (input) input->RestartTurn();
      return true;
    case kHidden: return true;
    case kHideTimebar:
      if (input) input->EjectFromPlayback(nullptr);
      return true;
    case kShowTimebar:
      if (input) input->StartPlanPreview(nullptr);
      return true;
    case kNextIM:
      // While the match blocks messages the press is swallowed: the event counts as handled, but
      // the message stays. HIDE_IM has no such test.
      if (match && match->imBlockCounter > 0) return true;
      PlayEffect("Select");
      hud->ShowNextIM();
      return true;
    case kHideIM:
      PlayEffect("Back");
      hud->SkipIMs();
      return true;
    case kAutoBid:
      if (input) input->BidOnFarthestAndPrime();
      return true;
    case kCommandButton:
    case kLockButton:
    case kConfirmButton:
    case kUndoButton: {
      ActionMode* mode = currentMode();
      // A message on screen or the lack of a mode drops the press, yet true is returned because
      // the event is known.
      if (!mode || hud->IsShowingIM()) return true;
      if (hash == kCommandButton) mode->onCommandButton();
      if (hash == kLockButton) mode->onLockButton();
      if (hash == kConfirmButton) mode->onConfirmButton();
      if (hash == kUndoButton) mode->onUndoButton();
      return true;
    }
    case kCheckDragEnable: {
      // The answer goes back as the return value of the movie's call: true when no tutorial step
      // holds dragging.
      if (uikit::Movie* movie = GetMovie())
        movie->SetExternalInterfaceReturn(uikit::Value(!tutorialHoldsDragging()));
      return true;
    }
    default: return false;
  }
}

void HUDInterface_c::OnMovieLoaded() {
  // A stored time is cleared with position 0, which OnUpdate then sends as the start; a time of 0
  // leaves the position alone.
  if (m_timelineTime != 0) {
    m_timelineTime = 0;
    m_timelinePosition = 0;
  }
  SetPrevNextTurns(0, false, false, 0, 0);
  Call("SetPlayPaused", {uikit::Value(false)});
  Call("SetIndicatorStrings", {uikit::Value(hudtext::IndicatorText(0)),
                               uikit::Value(hudtext::IndicatorText(1)),
                               uikit::Value(hudtext::IndicatorText(2))});
}

void HUDInterface_c::SetupInput() {
  SetMouseInput(true, 3);
  SetTouchInput(true, true, 3);
  SetPadInput(true, false);
  SetKeyboardInput(true);
  const std::uint32_t map[][2] = {{36, 1002}, {37, 1003}, {30, 1004}, {31, 1005}, {1, 6601},
                                  {38, 6602}, {6, 6603},  {3, 6604},  {45, 1004}, {46, 1005}};
  for (const auto& entry : map) SetInputMapping(4, entry[0], entry[1]);
}

void HUDInterface_c::OnUnloaded() { ReleaseInputHold(); }

void HUDInterface_c::OnUpdate(float) {
  // -1 means nothing new to send. Several SetTimelinePosition calls between two updates thus send
  // just the last, and a negative position is not sent.
  if (m_timelinePosition < 0) return;
  CallOn("TimelineMainInst", "SetTimeline",
         {uikit::Value(static_cast<double>(m_timelinePosition)), uikit::Value(TimeLabel(m_timelineTime))});
  m_timelinePosition = -1.0f;
}
