/*
 * Carries a tutorial step from entry to exit. OnEnter switches buttons and inputs off, Show later
 * switches on those the step's type needs, HandleEvent takes the matching event, and OnExit gives
 * back what the step held. Show has to be called repeatedly, since it does nothing while a message
 * or the pause menu is up. A delayed step finishes only when IsDone is asked after the delay.
 * Trigger steps add a zone rectangle, filled on entry, against which their test checks event
 * positions.
 */
#include "game/campaign/TutorialStep.h"

#include <algorithm>

#include "game/campaign/TutorialManager.h"
#include "game/campaign/TutorialStepTypes.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

namespace {

// The HUD's button modes, by name hash: the confirm button commits the plan
// (prime) or ends a mode's editing ("Done"); the undo button's own mode.
constexpr std::uint32_t kConfirmPrime = 0x4F9AA226;
constexpr std::uint32_t kConfirmDone = 0x1E180E73;
constexpr std::uint32_t kUndoMode = 0x8F1D06AE;
// The command mode of the input controller.
constexpr std::int32_t kCommandMode = 1;

bool contains(const std::vector<std::int32_t>& list, std::int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Steps served by the wait bar: its input is on while they are current.
bool usesWaitBar(std::int32_t type) {
  return type == kTutorialCommandLeft || type == kTutorialWheelToMode7 ||
         type == kTutorialWaitButton0 || type == kTutorialWaitButton2 ||
         type == kTutorialWaitButton1;
}

// Steps whose completion takes the wait bar's input away.
bool releasesWaitBar(std::int32_t type) {
  // A kTutorialMode7Done step never gets the wait bar's input from ApplyHud, yet it still turns it
  // off, on entry as well as on completion.
  return usesWaitBar(type) || type == kTutorialMode7Done;
}

// Steps served by the command wheel: the wheel picking a mode, and the
// command mode's orders on a waypoint.
bool usesCommandWheel(std::int32_t type) {
  // Both tests are ranges, so they depend on how the step types are numbered: a type inserted
  // between the bounds joins the group. kTutorialCommandLeft and kTutorialWheelToMode7 also count
  // for the wait bar, so their steps switch both inputs on.
  return (type >= kTutorialCommandLeft && type <= kTutorialWheelToMode7) ||
         (type >= kTutorialCommandDuck && type <= kTutorialCommandOrderCleared);
}

}  // namespace

bool TutorialStep_c::AllowsContext(std::int32_t context) const {
  return contains(allowedContexts, context);
}

bool TutorialStep_c::AllowsOption(std::int32_t option) const {
  return contains(allowedOptions, option);
}

// With requiredValue 7, an event carrying 7 passes and one without a number (-1) is refused. A
// step cannot insist on the value 0, because 0 means any.
bool TutorialStep_c::AcceptsValue(const TutorialEvent& event) const {
  return requiredValue == 0 || event.value == requiredValue;
}

bool TutorialStep_c::Test(const TutorialManager_c& manager, const TutorialEvent& event) const {
  const TutorialHost& host = manager.Host();
  if (host.isShowingMessage() || host.isPauseMenuOpen()) return false;
  return event.type == type && AcceptsValue(event);
}

void TutorialStep_c::HandleEvent(TutorialManager_c& manager, const TutorialEvent& event) {
  if (delayRunning || !Test(manager, event)) return;
  // Runs before the delay is looked at, so the wheel and wait bar stop taking input at once, not
  // when the delay ends.
  ReleaseHud(manager);
  if (delay <= 0) {
    completed = true;
    return;
  }
  delayStart = manager.Host().nowMs();
  delayRunning = true;
}

// The comparison is strict: with delay 500 and delayStart 0xFFFFFF00, nowMs 244 gives a difference
// of 500 and the step goes on; 245 gives 501 and completes it. HandleEvent starts only delays
// above 0, which keeps the cast to unsigned harmless.
bool TutorialStep_c::IsDone(std::uint32_t nowMs) {
  // The tick count wraps at 2^32; the difference stays right across it.
  if (delayRunning) completed = nowMs - delayStart > static_cast<std::uint32_t>(delay);
  return completed;
}

void TutorialStep_c::ReleaseHud(TutorialManager_c& manager) {
  TutorialHost& host = manager.Host();
  if (releasesWaitBar(type)) host.setWaitBarInput(false);
  host.setCommandWheelInput(false);
}

void TutorialStep_c::OnEnter(TutorialManager_c& manager) {
  TutorialHost& host = manager.Host();
  if (host.isPauseMenuOpen()) return;
  if (messagesId != 0) Con::executef("showTutorialIMs", Con::getIntArg(messagesId));
  if (host.isShowingMessage()) host.hideHintBar();
  if (disableCursor) host.setCursorDisabled(true);
  if (host.inputMode() == kCommandMode) host.reenterCommandMode();
  host.setConfirmButton(kConfirmPrime, false);
  host.setConfirmButton(kConfirmDone, false);
  host.setUndoButton(kUndoMode, false);
  host.enableTimeBar(false);
  ReleaseHud(manager);
}

void TutorialStep_c::Show(TutorialManager_c& manager) {
  const TutorialHost& host = manager.Host();
  if (shown || host.isShowingMessage() || host.isPauseMenuOpen()) return;
  shown = true;
  ApplyHud(manager);
}

void TutorialStep_c::ApplyHud(TutorialManager_c& manager) {
  TutorialHost& host = manager.Host();
  if (const std::uint32_t hint = tutorialHintTextId(type)) host.showHint(hint);
  // The prime context takes precedence over the step's type, so a "done" step that allows it gets
  // the prime button, not "Done".
  if (AllowsContext(kTutorialPrimeContext))
    host.setConfirmButton(kConfirmPrime, true);
  else if (type >= kTutorialAimDone && type <= kTutorialMode7Done)
    host.setConfirmButton(kConfirmDone, true);
  else
    host.setConfirmButton(kConfirmPrime, false);
  if (type == kTutorialDragFinished || type == kTutorialUnitWaypointSelected)
    host.setLockButton(true, host.currentModeLockState());
  else
    host.setLockButton(false, false);
  host.setUndoButton(kUndoMode, false);
  if (usesWaitBar(type)) {
    host.setWaitBarInput(true);
    if (type == kTutorialWaitButton0) host.setWaitBarTutorialMode(true);
  }
  if (usesCommandWheel(type)) host.setCommandWheelInput(true);
  if (type == kTutorialPlaybackPaused || type == kTutorialPlaybackLeft) host.enableTimeBar(true);
}

void TutorialStep_c::OnExit(TutorialManager_c& manager) {
  TutorialHost& host = manager.Host();
  if (disableCursor) host.setCursorDisabled(false);
  if (selectOnExit != 0) host.selectUnitAtItsProgress(selectOnExit);
  if (type == kTutorialWaypointPlaced) host.cancelPendingMoveAim();
  // Ends the wait bar's tutorial mode that an earlier kTutorialWaitButton0 step switched on; that
  // step's own exit leaves it on.
  if (type == kTutorialMode7Done) host.setWaitBarTutorialMode(false);
}

void TutorialTriggerStep_c::OnEnter(TutorialManager_c& manager) {
  TutorialStep_c::OnEnter(manager);
  TutorialHost& host = manager.Host();
  TutorialHost::ZoneRect_s rect;
  if (host.showTutorialZone(zoneName, true, rect)) {
    x0 = rect.x0;
    y0 = rect.y0;
    x1 = rect.x1;
    y1 = rect.y1;
  }
  if (type != kTutorialWaypointSelected) return;
  TutorialEvent selected{kTutorialWaypointSelected, 0.0f, 0.0f, -1};
  // Needs the rectangle stored above, as Test compares against it. The dispatch can complete this
  // step and move the manager on, running OnExit before it returns, so it stays the last action
  // here.
  if (host.selectedWaypoint(selected.x, selected.y) && Test(manager, selected))
    manager.DispatchEvent(selected);
}

void TutorialTriggerStep_c::OnExit(TutorialManager_c& manager) {
  TutorialStep_c::OnExit(manager);
  TutorialHost::ZoneRect_s rect;
  manager.Host().showTutorialZone(zoneName, false, rect);
}

bool TutorialTriggerStep_c::Test(const TutorialManager_c& manager,
                                 const TutorialEvent& event) const {
  // Points on the border fail: with x0 = 10 and x1 = 20, x = 10 is refused and 10.5 passes. While
  // the zone is not found, all four bounds are 0 and no point can pass.
  return TutorialStep_c::Test(manager, event) && x0 < event.x && event.x < x1 && y0 < event.y &&
         event.y < y1;
}
