/*
 * Builds the action mode objects of the match and hands each to the input controller under its
 * mode number, the number ActionModeBase::switchTo later uses to make that mode current.
 */
#include "game/match/modes/ActionModeInstaller.h"

#include <memory>

#include "game/input/InputController.h"
#include "game/match/modes/AimMode.h"
#include "game/match/modes/BidMode.h"
#include "game/match/modes/CommandWheelMode.h"
#include "game/match/modes/CommitMode.h"
#include "game/match/modes/FocusMode.h"
#include "game/match/modes/FreeViewMode.h"
#include "game/match/modes/KillCameraMode.h"
#include "game/match/modes/PathMode.h"
#include "game/match/modes/PlaybackMode.h"
#include "game/match/modes/PointOrderModes.h"
#include "game/match/modes/ReviewMode.h"
#include "game/match/modes/TurnFlowModes.h"
#include "game/match/modes/TurnReplayMode.h"
#include "game/match/modes/UnitStateMode.h"
#include "game/match/modes/WaitMode.h"

// Number and class are paired by hand: the compiler accepts a mode under another's number, and
// switchTo(kAimMode) would then bring up the wrong one. Ownership leaves with each unique_ptr, so
// no pointer to a mode is kept here.
void installActionModes(InputController_c& controller) {
  controller.InstallMode(ActionModeBase::kPathMode, std::make_unique<PathMode>());
  controller.InstallMode(ActionModeBase::kCommandWheelMode, std::make_unique<CommandWheelMode>());
  controller.InstallMode(ActionModeBase::kAimMode, std::make_unique<AimMode>());
  controller.InstallMode(ActionModeBase::kCheckMode, std::make_unique<CheckMode>());
  controller.InstallMode(ActionModeBase::kSweepMode, std::make_unique<SweepMode>());
  controller.InstallMode(ActionModeBase::kFocusMode, std::make_unique<FocusMode>());
  controller.InstallMode(ActionModeBase::kWaitMode, std::make_unique<WaitMode>());
  controller.InstallMode(ActionModeBase::kKillCameraMode, std::make_unique<KillCameraMode>());
  controller.InstallMode(ActionModeBase::kReviewMode, std::make_unique<ReviewMode>());
  controller.InstallMode(ActionModeBase::kTurnReplayMode, std::make_unique<TurnReplayMode>());
  controller.InstallMode(ActionModeBase::kPlaybackMode, std::make_unique<PlaybackMode>());
  controller.InstallMode(ActionModeBase::kCommitMode, std::make_unique<CommitMode>());
  controller.InstallMode(ActionModeBase::kBidMode, std::make_unique<BidMode>());
  // ActionModeBase names no constant for 14, 15 and 17 to 19, so a change to these literals has to
  // be matched wherever the modes are switched to by number.
  controller.InstallMode(14, std::make_unique<WaitingMode>());
  // One class serves two numbers, 15 with false and 19 with true, as separate objects: fields such
  // as previousMode and active are not shared between them.
  controller.InstallMode(15, std::make_unique<TurnStartMode>(false));
  controller.InstallMode(ActionModeBase::kOutcomeMode, std::make_unique<OutcomeMode>());
  // Likewise two objects, told apart by the flag: 17 gets false, 18 gets true.
  controller.InstallMode(17, std::make_unique<ReplayMode>(false));
  controller.InstallMode(18, std::make_unique<ReplayMode>(true));
  controller.InstallMode(19, std::make_unique<TurnStartMode>(true));
  controller.InstallMode(ActionModeBase::kIntroMode, std::make_unique<IntroMode>());
  // This number is defined in CommandWheelMode, so it must stay within the table's 0 to 22 and
  // differ from the others used here.
  controller.InstallMode(CommandWheelMode::kUnitStateMode, std::make_unique<UnitStateMode>());
  controller.InstallMode(ActionModeBase::kFreeViewMode, std::make_unique<FreeViewMode>());
}
