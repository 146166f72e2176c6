/*
 * Runs the bidding before play starts, from a start box to the commit question. While the start
 * box is open the main HUD stays hidden; its answer brings the HUD back and either bids
 * automatically through scripts or leaves the player to click zones. Clicks and undo change bids
 * only while the match's biddingPhase is nonzero. A confirmed commit runs "guiPrime", and only if
 * that script returns true does the mode go on to kCommitMode. Both boxes answer through
 * callbacks, so the code after askWithBox does not yet know the answer.
 */
#include "game/match/modes/BidMode.h"

#include "engine/input/InputInterfaceSystem.h"
#include "game/encounter/WorldState.h"
#include "game/match/GameTypes.h"
#include "game/match/VorskManager.h"
#include "game/match/modes/ActionCallback.h"
#include "game/ui/HUDManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

namespace {

constexpr int kActionConfirm = 0;  // E
constexpr int kActionUndo = 3;
constexpr int kCallerLevel = 2;
// Compared with the index that gameTypeIndexFromName gives, so it has to follow the order of that
// list.
constexpr int kChargeGameType = 4;
constexpr std::uint32_t kConfirmBid = 0x464A432Eu;
constexpr std::uint32_t kTitle = 0x318BA1FEu;
constexpr std::uint32_t kStartCharge = 0x0851459Bu;
constexpr std::uint32_t kStart = 0x0036A8A4u;
constexpr std::uint32_t kCommitCharge = 0xD191134Bu;
constexpr std::uint32_t kCommit = 0x9A0730EDu;
constexpr std::uint32_t kHintCharge = 0x8C87DD1Bu;
constexpr std::uint32_t kHint = 0xC722B2C9u;

}  // namespace

// Answers false without a match or a mode name, and the general texts are then used.
bool BidMode::isCharge() {
  VorskManager* manager = match();
  const char* mode = manager != nullptr ? manager->findGameModeCommand() : nullptr;
  return mode != nullptr && gameTypeIndexFromName(mode) == kChargeGameType;
}

void BidMode::hideUnits() {
  VorskManager* manager = match();
  WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
  if (world == nullptr) return;
  // Units that are not alive are skipped, so their visibility stays as it was.
  for (WorldObject* object : world->getUnits())
    if (static_cast<Player*>(object)->alive != 0) object->setVisible(false, false);
}

void BidMode::enter(int previous) {
  ActionModeBase::enter(previous);
  HUDManager_c* hud = getHUDManager();
  hud->EnableTimeBar(false);
  hud->SetConfirmButtonMode(kConfirmBid);
  hud->EnableConfirmButton(true);
  // Stays hidden until onStartAnswer shows it again, whichever answer comes back.
  hud->ShowMainHUD(false);
  MessageBoxRequest request;
  request.title = {kTitle, ""};
  request.message = {isCharge() ? kStartCharge : kStart, ""};
  // One number serves as both the button's result and its text, so the callback can compare the
  // answer with the text's id.
  request.addButton(static_cast<std::int32_t>(kStrOk), kStrOk);
  askWithBox(request, new ActionCallback(this, &BidMode::onStartAnswer));
  hideUnits();
}

void BidMode::exit(int next) {
  ActionModeBase::exit(next);
  getHUDManager()->EnableTimeBar(true);
}

void BidMode::releaseAt(const GroundPoint& point, bool fromPointer) {
  ActionModeBase::releaseAt(point, fromPointer);
  VorskManager* manager = match();
  // Outside the bidding phase a click still gets the base class's handling but changes no zone.
  if (manager != nullptr && manager->biddingPhase != 0) manager->flipBidZoneAt(point.x, point.y);
}

void BidMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void BidMode::refreshHints() {
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.startNow = true;
  hints.addTextId(isCharge() ? kHintCharge : kHint);
  getHUDManager()->SetHintStrings(hints, false);
}

void BidMode::onConfirmButton() {
  VorskManager* manager = match();
  // The question is also asked when the turn is already primed; in other states the button does
  // nothing.
  if (manager != nullptr && (manager->isInPlanningPhase() || manager->isTurnPrimed())) askCommit();
}

void BidMode::registerInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  for (int action : {kActionConfirm, kActionUndo}) {
    // The action's number is passed along as the last argument, and onAction reads it back as
    // userValueA to tell confirm from undo.
    input->AddCaller(this, &BidMode::onAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION, action,
                     qvl::INPUT_PRESSED, false, action);
  }
}

void BidMode::onAction(const qvl::InputInformation_c* event) {
  if (event->userValueA == kActionConfirm) {
    onConfirmButton();
    return;
  }
  // Undo is consumed even when there are no bids to clear, so it does not reach callers further
  // on. Confirm returns earlier and leaves the event as it is.
  event->consumed = true;
  VorskManager* manager = match();
  if (manager != nullptr && manager->biddingPhase != 0) manager->clearBidActivations();
}

void BidMode::askCommit() {
  MessageBoxRequest request;
  request.title = {kTitle, ""};
  request.message = {isCharge() ? kCommitCharge : kCommit, ""};
  request.addButton(static_cast<std::int32_t>(kCommitYes), kCommitYes);
  request.addButton(static_cast<std::int32_t>(kCommitNo), kCommitNo);
  // The hint bar makes room for the box; onCommitAnswer puts the hints back unless the mode moves
  // on.
  getHUDManager()->HideHintBar(true);
  askWithBox(request, new ActionCallback(this, &BidMode::onCommitAnswer));
}

void BidMode::onStartAnswer(std::uint32_t answer) {
  getHUDManager()->ShowMainHUD(true);
  if (answer == kAutoBid) {
    // The bid has to be made before "guiPrime" runs, or the turn would be primed without it. This
    // path returns without hints, as there is nothing left to choose.
    Con::executef("bidOnFarthestArea");
    Con::executef("guiPrime");
    hideUnits();
    return;
  }
  refreshHints();
}

void BidMode::onCommitAnswer(std::uint32_t answer) {
  HUDManager_c* hud = getHUDManager();
  if (answer == kCommitYes) {
    // Switched off before the script runs, so confirm cannot be pressed again meanwhile. If
    // "guiPrime" returns false, it is switched on again and the player can go on bidding.
    hud->EnableConfirmButton(false);
    if (Con::toBool(Con::executef("guiPrime"))) {
      hideUnits();
      switchTo(kCommitMode);
      return;
    }
    hud->EnableConfirmButton(true);
  }
  refreshHints();
}
