/*
 * Carries out the tutorial's requests by looking up the match manager, input controller, plan
 * editor or HUD afresh on each call, keeping no pointer between calls. When the object needed is
 * absent, a request is dropped and a question gets a neutral answer, so the tutorial can call at
 * times when no match or HUD exists. Requests dropped this way are not stored for later. Zone,
 * unit and message requests first search the current match or sequence by name, id or pointer,
 * then act on the first entry that fits.
 */
#include "app/GameTutorialHost.h"

#include <algorithm>

#include "app/Game.h"

#include "game/campaign/IMSequence.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/input/ActionMode.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "game/ui/HUDManager.h"
#include "game/ui/hud/HUDInterface.h"
#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/hud/HintStringList.h"
#include "game/ui/hud/WaitBarInterface.h"
#include "game/units/Player.h"
#include "platform/script/Sim.h"

namespace {

// The match manager's loading transition when no load is under way.
constexpr std::uint32_t kTransitionIdle = 16;
// The command mode of the input controller.
constexpr int kCommandMode = 1;
// A hint that stays until the next one replaces it.
constexpr float kHintUntilReplaced = -10.0f;

// Fetched on each use rather than cached, so callers test the result for null every time.
VorskManager* match() {
  return VorskManager::getInstance();
}

// The HUD's own calls do nothing before its screens exist.
bool hudReady() {
  // This covers the HUD manager alone; the main HUD, wait bar and command wheel are fetched from
  // it and need their own null test.
  return getHUDManager() != nullptr;
}

// True when the unit's first plan holds a move-and-aim order on or after
// the edge its progress is on.
bool hasPendingMoveAim(Player& unit) {
  // Both the plan and its progress are needed: without progress there is no telling which edges
  // are already behind the unit, so the answer is false.
  const Plan* plan = unit.getFirstPlan();
  const PlanProgress* progress = unit.getFirstPlanProgress();
  if (plan == nullptr || progress == nullptr) return false;
  // A negative progress index is raised to 0, so the whole plan is searched. With index 2 and five
  // edges, edges 2, 3 and 4 are looked at; an index at or past the count searches nothing.
  for (std::int32_t i = std::max(progress->edgeIndex, 0); i < plan->edges.Count(); ++i) {
    const PlanEdge* edge = plan->edges[i];
    if (edge == nullptr) continue;
    for (const OrderStack* stack : edge->stacks)
      for (const Order* order : stack->orders)
        if (order != nullptr && order->typeCode == MoveAimOrder2::kTypeCode) return true;
  }
  return false;
}

}  // namespace

bool GameTutorialHost::padControls() const {
  const Game* game = Game::getInstance();
  return game != nullptr && game->getGamepadControls();
}

bool GameTutorialHost::isLoadingIdle() const {
  const VorskManager* manager = match();
  // Having no match manager counts as idle, so a wait for loading to finish is not held up by its
  // absence.
  return manager == nullptr || manager->getTransitionState() == kTransitionIdle;
}

bool GameTutorialHost::isPauseMenuOpen() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->inGamePause;
}

void GameTutorialHost::setTurnLimit(std::int32_t limit) {
  if (VorskManager* manager = match()) manager->setGameTurnLimit(limit);
}

void GameTutorialHost::setVisibilityMode(std::int32_t mode) {
  if (VorskManager* manager = match()) manager->visMode = mode;
}

bool GameTutorialHost::showTutorialZone(const std::string& name, bool shown, ZoneRect_s& rect) {
  VorskManager* manager = match();
  Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  if (encounter == nullptr) return false;
  for (Trigger* zone : encounter->getTriggers()) {
    // The null test on the zone's name must come before the comparison, because a std::string may
    // not be compared with a null character pointer.
    if (zone == nullptr || zone->name == nullptr || name != zone->name) continue;
    zone->shown = shown;
    // Hiding clears only the shown flag; the tutorial mark and the computed colours stay on the
    // zone. The mark is set before the colours are computed.
    if (shown) {
      zone->tutorialZone = true;
      zone->computeRenderColours();
    }
    // Raised for hiding as well as showing, since both change what is displayed.
    manager->zoneDisplayChanged = true;
    // The trigger stores origin and size while the result holds two corners: x 10 with width 4
    // gives 10 and 14. When no zone matches, rect keeps what the caller put in it.
    rect = {zone->rect.x, zone->rect.y, zone->rect.x + zone->rect.width,
            zone->rect.y + zone->rect.height};
    return true;
  }
  return false;
}

std::int32_t GameTutorialHost::inputMode() const {
  const InputController_c* controller = InputController_c::Instance();
  // Without a controller the answer is kNoMode, which callers can treat like any other mode value.
  return controller != nullptr ? controller->GetMode() : ActionMode::kNoMode;
}

void GameTutorialHost::reenterCommandMode() {
  InputController_c* controller = InputController_c::Instance();
  // Outside command mode this does nothing, so exit is not run on a mode that is not the current
  // one.
  if (controller == nullptr || controller->GetMode() != kCommandMode) return;
  if (ActionMode* command = controller->GetModeAt(kCommandMode)) {
    // Exit runs before enter so that the mode is left before it starts again. Both are called on
    // the mode object itself, with command mode as the argument, instead of asking the controller
    // to switch.
    command->exit(kCommandMode);
    command->enter(kCommandMode);
  }
}

void GameTutorialHost::refreshCommandWheel() {
  // The wheel is refreshed by restarting command mode, so in any other mode this has no effect.
  reenterCommandMode();
}

bool GameTutorialHost::selectedWaypoint(float& x, float& y) const {
  const PlanEditor* editor = VorskManager::getPlanEditor();
  const Waypoint* waypoint = editor != nullptr ? editor->getCurrent().getWaypoint() : nullptr;
  // On false, x and y are left as they were, so the caller must test the result before using them.
  if (waypoint == nullptr) return false;
  x = waypoint->x;
  y = waypoint->y;
  return true;
}

std::int32_t GameTutorialHost::selectedUnitId() const {
  const PlanEditor* editor = VorskManager::getPlanEditor();
  const Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  // Zero stands for no selected unit, as well as for no plan editor.
  return unit != nullptr ? unit->getId() : 0;
}

void GameTutorialHost::selectUnitAtItsProgress(std::int32_t unitId) {
  VorskManager* manager = match();
  WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
  PlanEditor* editor = VorskManager::getPlanEditor();
  if (world == nullptr || editor == nullptr) return;
  for (WorldObject* object : world->getUnits()) {
    if (object->getId() != unitId) continue;
    // The cast is unchecked and relies on the world's unit list holding Player objects. An id that
    // is not in the list leaves the selection alone.
    editor->selectUnit(static_cast<Player*>(object), true);
    return;
  }
}

void GameTutorialHost::cancelPendingMoveAim() {
  PlanEditor* editor = VorskManager::getPlanEditor();
  Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  // The null test guards the dereference that follows it. The search keeps a cancel order from
  // being added when the unit's first plan has no move-and-aim order still ahead.
  if (unit != nullptr && hasPendingMoveAim(*unit)) editor->addCancelMoveAimOrder(true);
}

bool GameTutorialHost::isShowingMessage() const {
  return hudReady() && getHUDManager()->IsShowingIM();
}

void GameTutorialHost::hideMessageOf(std::int32_t sequenceId) {
  HUDInterface_c* hud = hudReady() ? getHUDManager()->GetMainHUD() : nullptr;
  const IMMessage* shown = hud != nullptr ? hud->GetCurrentIM() : nullptr;
  // The dynamic_cast gives null for an object that is not a message sequence, so such an id ends
  // at the test below.
  const auto* sequence =
      dynamic_cast<const IMSequence*>(Sim::findObject(static_cast<SimObjectId>(sequenceId)));
  if (shown == nullptr || sequence == nullptr) return;
  for (const IMMessage* message : sequence->messages) {
    // Messages are matched by address, not by content. If the one on screen belongs to another
    // sequence, the loop runs out and it stays up.
    if (message != shown) continue;
    getHUDManager()->HideIM();
    return;
  }
}

void GameTutorialHost::hideHintBar() {
  if (hudReady()) getHUDManager()->HideHintBar(false);
}

void GameTutorialHost::showHint(std::uint32_t textId) {
  if (!hudReady()) return;
  // The list is built for this one text, and its display time is set before it is handed over.
  HintStringList hints;
  hints.displayTime = kHintUntilReplaced;
  hints.addTextId(textId);
  getHUDManager()->SetHintStrings(hints, true);
}

void GameTutorialHost::setConfirmButton(std::uint32_t modeHash, bool enabled) {
  if (!hudReady()) return;
  // Mode and enabled state are two separate HUD settings, so both are sent on every call, even if
  // just one has changed.
  getHUDManager()->SetConfirmButtonMode(modeHash);
  getHUDManager()->EnableConfirmButton(enabled);
}

void GameTutorialHost::setUndoButton(std::uint32_t modeHash, bool enabled) {
  if (!hudReady()) return;
  getHUDManager()->SetUndoButtonMode(modeHash);
  getHUDManager()->EnableUndoButton(enabled);
}

void GameTutorialHost::setLockButton(bool enabled, bool locked) {
  if (hudReady()) getHUDManager()->SetLockButtonMode(enabled, locked);
}

void GameTutorialHost::enableTimeBar(bool enabled) {
  if (hudReady()) getHUDManager()->EnableTimeBar(enabled);
}

void GameTutorialHost::setWaitBarInput(bool accepts) {
  // The bar can be missing even when the HUD manager exists, so the fetched pointer is tested too.
  if (WaitBarInterface_c* bar = hudReady() ? getHUDManager()->GetWaitBar() : nullptr)
    bar->SetAcceptsInput(accepts);
}

void GameTutorialHost::setWaitBarTutorialMode(bool on) {
  if (WaitBarInterface_c* bar = hudReady() ? getHUDManager()->GetWaitBar() : nullptr)
    bar->SetTutorialMode(on);
}

void GameTutorialHost::setCommandWheelInput(bool accepts) {
  if (ControlWheelInterface_c* wheel = hudReady() ? getHUDManager()->GetCommandWheel() : nullptr)
    wheel->SetAcceptsInput(accepts);
}
