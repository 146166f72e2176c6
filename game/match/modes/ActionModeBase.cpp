/*
 * Shared behaviour of the modes that edit plans with the pointer: hovering picks what lies under
 * it, a press selects that, a release ends a drag or opens the wait mode, and cycling steps the
 * selection by unit or waypoint. The plan editor holds both the hover and the current selection;
 * pick rewrites the first, while presses and cycling change the second. dragState links the calls:
 * 0 is idle, 1 is set by a press that took hold, and 2 is a drag that releaseAt has to finish.
 * While it is not 0 the hover stays frozen. enter and exit clear this state.
 */
#include "game/match/modes/ActionModeBase.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "platform/os/Clock.h"
#include "platform/script/Console.h"

namespace {

// The input actions the cycling binds, and the level they are bound on.
constexpr int kActionNextUnit = 14;
constexpr int kActionPrevUnit = 15;
constexpr int kActionPrevWaypoint = 16;
constexpr int kActionNextWaypoint = 17;
constexpr int kCallerLevel = 2;
// A unit this near the release point (squared) answers an empty click.
constexpr float kNearUnitSq = 400.0f;

float distanceSq(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// inLow and inHigh must differ, because their difference is the divisor. Values outside the input
// range stick to the nearer output end.
float mapRangeClamped(float value, float inLow, float inHigh, float outLow, float outHigh) {
  const float t = std::clamp((value - inLow) / (inHigh - inLow), 0.0f, 1.0f);
  return outLow + (outHigh - outLow) * t;
}

// Null without a render view, so callers need a fallback of their own.
TopDownCameraController_c* topDownCamera() {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  return view != nullptr ? asTopDownCameraController(view->GetCameraController()) : nullptr;
}

// The camera's height over the ground; headless (no view) the widest zoom.
float cameraHeight() {
  if (TopDownCameraController_c* camera = topDownCamera()) return camera->GetDistance();
  return 1000.0f;
}

// Despite the name it is the selected waypoint that the camera follows; without a top-down camera
// nothing happens.
void keepSelectedUnitInView() {
  if (TopDownCameraController_c* camera = topDownCamera()) camera->keepSelectedWaypointInView();
}

bool isWaypointEdge(const PlanEdge* edge) {
  return edge != nullptr && edge->kind == PlanEdge::kWaypointKind;
}

// The mode that edits an order of the type, or none.
std::int32_t modeForOrderType(std::int32_t type) {
  switch (type) {
    case 3:
    case 39:
      return ActionModeBase::kAimMode;
    case 47:
      return ActionModeBase::kCheckMode;
    case 52:
      return ActionModeBase::kSweepMode;
    case 11:
    case 27:
    case 44:
    case 54:
      return ActionModeBase::kFocusMode;
    default:
      return ActionModeBase::kNoMode;
  }
}

// Null means the system tick count. One clock serves all modes, so replacing it changes the time
// for each of them at once.
ActionModeBase::Clock_t g_clock = nullptr;

}  // namespace

std::int64_t ActionModeBase::nowMs() {
  return g_clock != nullptr ? g_clock() : static_cast<std::int64_t>(os::tickCountMs());
}

void ActionModeBase::setClock(Clock_t clock) { g_clock = clock; }

ActionModeBase::~ActionModeBase() {
  // The registered input callers hold a pointer to this mode, so they have to go before the mode
  // does.
  qvl::InputInterfaceSystem_c::RemoveCallersOf(this, 3);
}

// --- Helpers -----------------------------------------------------------------

VorskManager* ActionModeBase::match() { return VorskManager::getInstance(); }

PlanEditor* ActionModeBase::editor() { return VorskManager::getPlanEditor(); }

Player* ActionModeBase::selectedUnit() {
  PlanEditor* planEditor = editor();
  return planEditor != nullptr ? planEditor->getSelectedPlayer() : nullptr;
}

// Follows the camera height: the zoomed-in distance up to 300, the zoomed-out one from 1000 on,
// and a straight blend between, so a height of 650 gives the mean of the two. Without a match it
// is 0.
float ActionModeBase::unitSnapDistance() {
  VorskManager* manager = match();
  if (manager == nullptr) return 0.0f;
  return mapRangeClamped(cameraHeight(), 300.0f, 1000.0f, manager->getZoomedInSnapDistance(),
                         manager->getZoomedOutSnapDistance());
}

// A squared distance, to be compared with distanceSq. A snap distance of 20 gives a radius of 12
// and so 144; a snap distance of 10 gives 36, which is raised to 64, so the pick radius never
// falls below 8.
float ActionModeBase::pickArea() {
  const float radius = unitSnapDistance() * 0.6f;
  return std::max(radius * radius, 64.0f);
}

void ActionModeBase::releaseHeldInput() {
  if (InputController_c* input = InputController_c::Instance()) input->ReleaseButtons();
}

bool ActionModeBase::anyHeldInput() {
  InputController_c* input = InputController_c::Instance();
  return input != nullptr && input->GetButtonState().anyHeld();
}

void ActionModeBase::switchTo(std::int32_t mode) {
  if (InputController_c* input = InputController_c::Instance()) input->SetMode(mode, 0.0f);
}

void ActionModeBase::playSound(const char* name) {
  SoundManager_c* sound = SoundManager_c::GetInstance();
  if (sound == nullptr) return;
  PlayRecord_s record;
  record.effectId = qvl::hashString(name);
  sound->PlayEffect(record);
}

bool ActionModeBase::inTutorial() {
  TutorialManager_c* tutorial = getTutorialManager();
  return tutorial != nullptr && tutorial->IsInTutorial();
}

// Outside a tutorial every event is accepted; inside one the current step decides.
bool ActionModeBase::tutorialStepTakes(const TutorialEvent& event) {
  const TutorialManager_c* tutorial = getTutorialManager();
  return tutorial == nullptr || !tutorial->IsInTutorial() || tutorial->TestCurrentStep(event);
}

void ActionModeBase::postTutorialEvent(const TutorialEvent& event) {
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEvent(event);
}

bool ActionModeBase::cameraPanning() {
  InputController_c* input = InputController_c::Instance();
  return input != nullptr && input->IsCameraPanning();
}

bool ActionModeBase::popupUp() {
  InputController_c* input = InputController_c::Instance();
  return input != nullptr && input->IsModal();
}

void ActionModeBase::requestRedraw() {
  if (VorskManager* manager = match()) manager->needsRedraw = true;
}

// The limit is squared, so points closer than 0.1 count as the same: 0.05 apart gives 0.0025,
// which is below 0.01.
bool ActionModeBase::pointsDiffer(const Vec2& a, const Vec2& b) { return distanceSq(a, b) >= 0.01f; }

// The heading is in radians, measured from the positive x axis. An object that already stands on
// the point gets heading 0, since atan2(0, 0) is 0.
void ActionModeBase::faceTowards(WorldObject& object, const Vec2& point) {
  const Vec2 at = object.getPosition();
  object.setHeading(std::atan2(point.y - at.y, point.x - at.x));
}

// The cast relies on pressedWaypoint being set from a Waypoint's refList, as pressAt and exit do.
// Null when no waypoint is held.
Waypoint* ActionModeBase::pressedWaypointTarget() const {
  return static_cast<Waypoint*>(pressedWaypoint.GetTarget());
}


// --- Inputs ------------------------------------------------------------------

void ActionModeBase::disableInputs() { qvl::InputInterfaceSystem_c::DisableCallersOf(this); }

void ActionModeBase::enableInputs() { qvl::InputInterfaceSystem_c::EnableCallersOf(this); }

void ActionModeBase::registerUnitCycleInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  // The last argument is the direction; the handler reads it back from userValueA, which lets one
  // handler serve both actions.
  input->AddCaller(this, &ActionModeBase::cycleUnit, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                   kActionPrevUnit, qvl::INPUT_PRESSED, false, -1);
  input->AddCaller(this, &ActionModeBase::cycleUnit, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                   kActionNextUnit, qvl::INPUT_PRESSED, false, 1);
}

void ActionModeBase::registerWaypointCycleInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  input->AddCaller(this, &ActionModeBase::cycleWaypoint, kCallerLevel,
                   qvl::INPUT_DEVICE_ACTION, kActionPrevWaypoint, qvl::INPUT_PRESSED, false, -1);
  input->AddCaller(this, &ActionModeBase::cycleWaypoint, kCallerLevel,
                   qvl::INPUT_DEVICE_ACTION, kActionNextWaypoint, qvl::INPUT_PRESSED, false, 1);
}

void ActionModeBase::registerCycleInputs() {
  registerUnitCycleInputs();
  registerWaypointCycleInputs();
}

// Without input information the direction is 0, which cycleUnitBy treats as a step back.
void ActionModeBase::cycleUnit(const qvl::InputInformation_c* input) {
  cycleUnitBy(input != nullptr ? input->userValueA : 0);
}

// Here a direction of 0 keeps the selected edge, unlike in cycleUnitBy.
void ActionModeBase::cycleWaypoint(const qvl::InputInformation_c* input) {
  cycleWaypointBy(input != nullptr ? input->userValueA : 0);
}

// --- Enter, exit, update -----------------------------------------------------

void ActionModeBase::enter(int previous) {
  previousMode = previous;
  dragState = 0;
  wheelRequested = false;
  hintShown = false;
  hintTime = 0;
  active = true;
  handleShown = false;
  zoneFadeStartMs = 0;
  zoneFadeProgress = 0.0f;
  VorskManager* manager = match();
  if (manager != nullptr) manager->setWaypointHandleHot(false);
  PlanEditor* planEditor = editor();
  // Shows the handle again when the waypoint kept by exit is still the selected one; if the
  // selection has moved on, the handle stays hidden. The test has to run before the two fields are
  // cleared below, which makes the carry good for one entry only.
  if (carryWaypoint && planEditor != nullptr && pressedWaypointTarget() != nullptr &&
      pressedWaypointTarget() == planEditor->getCurrent().getWaypoint()) {
    handleShown = true;
    handleHeld = true;
    if (!inTutorial()) refreshLockButton(true);
  }
  pressedWaypoint.Reset();
  carryWaypoint = false;
  enableInputs();
  refreshHints();
  if (manager != nullptr && !inTutorial()) manager->setHudRefreshCountdown(6);
}

void ActionModeBase::exit(int next) {
  active = false;
  dragState = 0;
  hintShown = false;
  hintTime = 0;
  pressedWaypoint.Reset();
  carryWaypoint = false;
  PlanEditor* planEditor = editor();
  // Leaving for one of these three modes keeps the selected waypoint for the next enter; any other
  // mode lets it go. pressedWaypoint was reset above, so what is carried is the selection and not
  // the last press. handleShown is read here and must not be cleared earlier.
  if (handleShown && (next == kAimMode || next == kCheckMode || next == kSweepMode) &&
      planEditor != nullptr) {
    if (Waypoint* selected = planEditor->getCurrent().getWaypoint()) {
      pressedWaypoint.Set(&selected->refList());
      carryWaypoint = true;
    }
  }
  handleShown = false;
  VorskManager* manager = match();
  if (manager != nullptr) {
    manager->setWaypointHandleHot(false);
    manager->setHudRefreshCountdown(0);
  }
  // The callers stay registered and are only switched off, so that enter can switch them on again
  // without registering them twice.
  disableInputs();
}

void ActionModeBase::update() {
  VorskManager* manager = match();
  if (manager == nullptr || manager->isFrontEndBusy()) return;
  manager->tickHudRefreshCountdown();
  // Ends a surrendered match. Setting the game over flag keeps this branch from running again on
  // the next update, and the return keeps the hover code below from running after the mode has
  // been switched.
  if (manager->isGameSurrendered() && !manager->isGameOver()) {
    Con::executef("testEndConditions", "0");
    manager->countUnitsInPlay();
    manager->setGameOver(true);
    manager->setTurnPrimed(false);
    switchTo(kOutcomeMode);
    return;
  }
  // While the cursor is pinned, the hover is picked anew on each update, so it stays on the cycled
  // waypoint without any pointer movement.
  if (stickyCursor) pick(stickyPoint);
  PlanEditor* planEditor = editor();
  bool hot = false;
  if (handleShown && planEditor != nullptr) {
    const PlanSelection& hover = planEditor->getMouseOver();
    const PlanSelection& current = planEditor->getCurrent();
    // The handle is hot over the selected waypoint. While handleHeld is set, any waypoint of the
    // selected plan will do.
    const bool onSelected = hover.getWaypoint() != nullptr &&
                            hover.getPlan() == current.getPlan() &&
                            (hover.getWaypoint() == current.getWaypoint() || handleHeld);
    hot = onSelected && hover.kind != PlanSelection::kStackOrOrder;
  }
  manager->setWaypointHandleHot(hot);
}

// --- Hover and pick ----------------------------------------------------------

void ActionModeBase::hoverAt(const GroundPoint& ground) {
  const Vec2 point = toPlane(ground);
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  // Reset before the checks below, so pointer movement counts as activity even while hovering is
  // suspended.
  planEditor->idleTicks = 0;
  VorskManager* manager = match();
  if (manager != nullptr && (manager->isHoverSuspended() || manager->isFrontEndBusy())) return;
  pick(point);
}

// Rebuilds the hover from nothing, in falling priority: a living unit other than the selected one,
// then the selected unit's waypoints and path edges, and last a dead unit.
void ActionModeBase::pick(const Vec2& point) {
  PlanEditor* planEditor = editor();
  VorskManager* manager = match();
  // During a press or drag the hover must keep what was pressed, because releaseAt compares it
  // with the selection.
  if (planEditor == nullptr || manager == nullptr || dragState != 0) return;
  PlanSelection& hover = planEditor->getMouseOver();
  // Saved before the clear, to tell at the end whether a redraw is needed.
  const std::int32_t oldKind = hover.kind;
  const std::int32_t oldEdge = hover.getEdgeIndex();
  hover.clear();
  highlightedOrder.Reset();

  // A pinned cursor overrides the point that was passed in.
  const Vec2 at = stickyCursor ? stickyPoint : point;
  const float area = pickArea();
  const std::int32_t mode = getModeNumber();
  const bool picksWaypoints = mode == kPathMode || mode == kCommandWheelMode || mode == 5;
  const bool picksUnits = picksWaypoints || mode == kFocusMode || manager->isTurnPrimed() ||
                          (mode == kPlaybackMode && !manager->isGameOver());

  Player* selected = planEditor->getSelectedPlayer();
  // findUnitNear takes a plain distance, hence the root of the squared area. The result may be the
  // selected unit or a dead one, so the branches below test it again.
  Player* near = planEditor->findUnitNear(at.x, at.y, false, std::sqrt(area), true);
  if (near != nullptr && near != selected && near->alive != 0 && near->inactive == 0 &&
      near->untargetable == 0 && !near->isActiveTeamFriendlyAI() &&
      !near->isInvincibleSideUnit() && picksUnits) {
    hover.setUnit(near);
    hover.setPlan(near->getFirstPlan());
    hover.kind = PlanSelection::kUnit;
  } else if (selected != nullptr && selected->hidePlans == 0 && picksWaypoints) {
    // The selected unit's plan elements from its progress on: the nearest
    // waypoint, or point of a path edge, wins. Waypoints go first, so that
    // a waypoint wins against the path edges that meet at it; among equals
    // the earlier edge stays.
    Plan* plan = selected->getFirstPlan();
    PlanProgress* progress = selected->getFirstPlanProgress();
    if (plan != nullptr && progress != nullptr) {
      // Starting at the pick area rejects everything farther away. The value carries over from the
      // waypoint pass to the path pass, so a path point has to beat the best waypoint.
      float best = area;
      std::int32_t bestIndex = -1;
      Vec2 bestPoint;
      for (const bool waypoints : {true, false}) {
        // Edges before the progress have been run and cannot be picked; a negative index starts at
        // the first edge.
        for (std::int32_t i = std::max(progress->edgeIndex, 0); i < plan->edges.Count(); ++i) {
          PlanEdge* edge = plan->edges[i];
          if (isWaypointEdge(edge) != waypoints) continue;
          Vec2 candidate;
          if (waypoints) {
            const Waypoint& w = edge->getStartWaypoint();
            candidate = {w.x, w.y};
          } else {
            const Waypoint& a = edge->getStartWaypoint();
            const Waypoint& b = edge->getEndWaypoint();
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
            const float length = dx * dx + dy * dy;
            // Projects the point onto the edge, and the clamp below keeps the result between its
            // ends. For an edge from (0, 0) to (10, 0) and a pointer at (4, 3), t is 40 / 100 =
            // 0.4 and the candidate is (4, 0). An edge of no length would divide by zero, so it
            // uses its start.
            float t = length > 0.0f ? ((at.x - a.x) * dx + (at.y - a.y) * dy) / length : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            candidate = {a.x + dx * t, a.y + dy * t};
          }
          const float d = distanceSq(candidate, at);
          // The first candidate may lie exactly on the limit, later ones must be strictly nearer.
          // With the pointer at (4, 3) the waypoint at (0, 0) has 25 and the path point (4, 0) has
          // 9, so the path edge wins there.
          if (bestIndex < 0 ? d <= best : d < best) {
            best = d;
            bestIndex = i;
            bestPoint = candidate;
          }
        }
      }
      if (bestIndex >= 0) {
        PlanEdge* edge = plan->edges[bestIndex];
        hover.setUnit(selected);
        hover.setPlan(plan);
        hover.setEdge(edge);
        if (isWaypointEdge(edge)) {
          hover.waypoint.Set(&edge->getStartWaypoint().refList());
          hover.kind = PlanSelection::kWaypoint;
        } else {
          const Waypoint& a = edge->getStartWaypoint();
          const Waypoint& b = edge->getEndWaypoint();
          const float full = std::sqrt(distanceSq({a.x, a.y}, {b.x, b.y}));
          // How far along the edge the picked point lies, by length: (4, 0) on an edge from (0, 0)
          // to (10, 0) gives 0.4. An edge of no length gives 0.
          hover.fraction = full > 0.0f ? std::sqrt(distanceSq({a.x, a.y}, bestPoint)) / full : 0.0f;
          hover.kind = PlanSelection::kEdge;
        }
      }
    }
  }
  // A dead unit is picked only when nothing else was, it has collected no boxes and the match is
  // not playing. It is set without a plan, so there is no plan element to act on.
  if (hover.kind == PlanSelection::kNothing && near != nullptr && near->alive == 0 &&
      near->collectedBoxIds.Count() == 0 && !manager->playing &&
      (mode == kPathMode || mode == kReviewMode || manager->isTurnPrimed())) {
    hover.setUnit(near);
    hover.kind = PlanSelection::kUnit;
  }
  pickHold = false;
  // Moving along one path edge changes only the fraction and asks for no redraw.
  if (hover.kind != oldKind || hover.getEdgeIndex() != oldEdge) requestRedraw();
}

// --- Press and release ---------------------------------------------------------

void ActionModeBase::pressAt(const GroundPoint& ground, bool fromPointer, bool doublePress,
                             bool shiftHeld) {
  const Vec2 point = toPlane(ground);
  (void)shiftHeld;
  InputController_c* input = InputController_c::Instance();
  // While the world pointer is blocked, only a press with fromPointer set gets through. Presses
  // passed on from another mode set it for that reason.
  if (input == nullptr || !input->IsWorldPointerBlocked() || fromPointer) {
    // The pick comes first so that selection works on what lies under this press and not on an
    // older hover. The follow-up comes last because it may switch modes.
    pick(point);
    if (dragState == 0) pressSelect(point);
    pressFollowUp(point, doublePress);
  }
  // Taken after the selection, so this is the waypoint selected once the press is done. releaseAt
  // compares against it to tell a click on one waypoint from a changed selection.
  PlanEditor* planEditor = editor();
  Waypoint* selected = planEditor != nullptr ? planEditor->getCurrent().getWaypoint() : nullptr;
  if (selected != nullptr)
    pressedWaypoint.Set(&selected->refList());
  else
    pressedWaypoint.Reset();
}

void ActionModeBase::pressSelect(const Vec2& point) {
  if (getModeNumber() != kPathMode && getModeNumber() != kCommandWheelMode && getModeNumber() != 5 &&
      getModeNumber() != kWaitMode)
    return;
  dragState = 0;
  PlanEditor* planEditor = editor();
  InputController_c* input = InputController_c::Instance();
  const bool redirect = input != nullptr && input->GetNoCameraModeRedirect();
  if (planEditor == nullptr || cameraPanning()) return;
  Player* selected = planEditor->getSelectedPlayer();
  if (selected == nullptr) return;
  PlanSelection& hover = planEditor->getMouseOver();
  const PlanSelection& current = planEditor->getCurrent();
  if (hover.getWaypoint() != nullptr && hover.getUnit() == selected) {
    if (redirect || inTutorial()) return;
    // handleHeld spares the handle for one press: the first press on another waypoint keeps it
    // shown and clears the flag, the next such press drops it.
    if (hover.getWaypoint() != current.getWaypoint() && !handleHeld) dropHandle();
    handleHeld = false;
    dragState = 1;
    planEditor->selectWaypoint(hover.getWaypoint(), hover.getPlan(), hover.getEdge());
    // Brings the hover in line with the new selection. With dragState at 1, pick leaves it alone,
    // so releaseAt still finds the two equal.
    hover.assign(planEditor->getCurrent());
  } else if (!inTutorial() && !redirect) {
    // Uses the whole snap distance, where pick takes 0.6 of it: with a snap distance of 20, a unit
    // 15 away is missed by the hover's radius of 12 but still selected by a press.
    Player* unit = planEditor->findUnitNear(point.x, point.y, true, unitSnapDistance(), false);
    if (unit != nullptr) {
      dragState = 1;
      const bool other = unit != selected;
      planEditor->selectUnit(unit, false);
      hover.assign(planEditor->getCurrent());
      if (other) dropHandle();
    }
  }
  requestRedraw();
}

void ActionModeBase::pressFollowUp(const Vec2& point, bool doublePress) {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  PlanSelection& hover = planEditor->getMouseOver();
  hover.validate();
  const PlanSelection& current = planEditor->getCurrent();
  if (hover.kind == PlanSelection::kStackOrOrder && hover.getOrder() != nullptr &&
      hover.getOrder() != current.getOrder()) {
    const std::int32_t mode = modeForOrderType(hover.getOrder()->typeCode);
    if (mode != kNoMode) {
      // The order is selected after its waypoint and before the switch, so the new mode is entered
      // with the order to edit already in place.
      planEditor->selectWaypoint(hover.getWaypoint(), hover.getPlan(), hover.getEdge());
      planEditor->selectOrder(hover.getStack(), hover.getOrder());
          switchTo(mode);
      if (InputController_c* input = InputController_c::Instance()) {
        // The new mode gets the same press, so one click both switches and acts. If the switch did
        // not take place the current mode is still this one, and passing the press on would
        // recurse without end.
        if (ActionMode* next = input->GetCurrentMode(); next != nullptr && next != this)
          next->pressAt({point.x, point.y, 0.0f}, true, false, false);
      }
      return;
    }
  }
  InputController_c* input = InputController_c::Instance();
  if (input != nullptr && input->GetNoCameraModeRedirect()) return;
  // A double press opens the wait mode only if the plan has another selectable waypoint; releaseAt
  // asks the same of a single click.
  if (hover.kind == PlanSelection::kWaypoint && doublePress && hover.getPlan() != nullptr &&
      hover.getPlan()->hasOtherSelectableWaypoint(hover.getEdgeIndex())) {
    switchTo(kWaitMode);
    if (input != nullptr) {
      if (ActionMode* next = input->GetCurrentMode(); next != nullptr && next != this)
        next->pressAt({point.x, point.y, 0.0f}, true, false, false);
    }
  }
}

void ActionModeBase::releaseAt(const GroundPoint& ground, bool fromPointer) {
  const Vec2 point = toPlane(ground);
  (void)fromPointer;
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  const PlanSelection& current = planEditor->getCurrent();
  // The selection changed between press and release without a drag, so the camera has to catch up.
  if (dragState != 2 && !cameraPanning() && pressedWaypointTarget() != current.getWaypoint())
    keepSelectedUnitInView();
  if (dragState == 2) {
    if (planEditor->pathPointProxy)
      endPathPointDrag();
    else
      endWaypointDrag(point);
    // Noted after the drag has ended, so that the note holds the waypoint's final place.
    noteDrop();
    planEditor->endUnitDrag();
    planEditor->selectedThisDrag = false;
    dragState = 0;
    return;
  }
  const PlanSelection& hover = planEditor->getMouseOver();
  // The handle belongs to the selected waypoint, so a release over a different one takes it away.
  if (hover.kind == PlanSelection::kWaypoint && hover.getWaypoint() != current.getWaypoint()) {
    dropHandle();
    requestRedraw();
  }
  // A click counts only if hover, selection and press all name the same waypoint. dragState is
  // cleared before the switch, so the mode is not left in the middle of a press.
  if (hover.kind == PlanSelection::kWaypoint && hover.getWaypoint() == current.getWaypoint() &&
      hover.getWaypoint() == pressedWaypointTarget() && hover.getPlan() != nullptr &&
      hover.getPlan()->hasOtherSelectableWaypoint(hover.getEdgeIndex())) {
    dragState = 0;
    switchTo(kWaitMode);
    return;
  }
  if (hover.kind == PlanSelection::kNothing) {
    // The reach is 20, the root of the squared limit. The unit found is not selected; the sound is
    // the only answer.
    Player* near = planEditor->findUnitNear(point.x, point.y, false, std::sqrt(kNearUnitSq), false);
    if (near != nullptr) playSound("Locked");
  }
  dragState = 0;
}

void ActionModeBase::noteDrop() const {
  PlanEditor* planEditor = editor();
  const Waypoint* w = planEditor != nullptr ? planEditor->getCurrent().getWaypoint() : nullptr;
  if (w == nullptr) return;
  char text[80];
  // Nine significant digits bring a float back exactly when the text is read again. Both numbers
  // at their longest still fit the buffer.
  std::snprintf(text, sizeof text, "drop x=%.9g y=%.9g", static_cast<double>(w->x),
                static_cast<double>(w->y));
  InputController_c::NoteEdit(text);
}

// --- Handle and lock button ----------------------------------------------------

void ActionModeBase::finishPathPointDrag() {
  endPathPointDrag();
}

// Ends a path point drag while the handle still exists, then updates the lock button to match.
void ActionModeBase::dropHandle() {
  finishPathPointDrag();
  handleShown = false;
  handleHeld = false;
  refreshLockButton(false);
}

// Unlike dropHandle this leaves the lock button as it is. Showing also sets handleHeld, which lets
// the next press on another waypoint keep the handle.
void ActionModeBase::setHandleShown(bool shown) {
  if (!shown) {
    finishPathPointDrag();
    handleShown = false;
    handleHeld = false;
    return;
  }
  handleShown = true;
  handleHeld = true;
}

std::string ActionModeBase::buildWaypointHint() const {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr) return {};
  const PlanSelection& hover = planEditor->getMouseOver();
  const PlanSelection& current = planEditor->getCurrent();
  // A hovered waypoint of the selected unit takes precedence over the selected one. If the chosen
  // place is not on a waypoint edge, the hint is empty.
  const PlanSelection& place =
      hover.kind == PlanSelection::kWaypoint && hover.getUnit() == unit ? hover : current;
  const WaypointEdge* stop = asWaypointEdge(place.getEdge());
  if (stop == nullptr || place.getWaypoint() == nullptr) return {};
  std::uint8_t flags[3] = {0, 0, 0};
  unit->getPlanIconFlags(flags, place.getEdgeIndex());
  // flags[1] decides the first part and flags[0] the stance, which unit classes 5 and 6 go
  // without. With flags[1] at 0, flags[0] at 1 and a timeHere of 1500 milliseconds the text is
  // "Engages on sight, standing, waits 1.5 s".
  std::string hint = flags[1] != 0 ? "Continues on sight" : "Engages on sight";
  if (unit->unitClass != 5 && unit->unitClass != 6) hint += flags[0] != 0 ? ", standing" : ", ducked";
  if (stop->timeHere > 0.0f) {
    char wait[48];
    std::snprintf(wait, sizeof wait, ", waits %.1f s", static_cast<double>(stop->timeHere) / 1000.0);
    hint += wait;
  }
  return hint;
}

bool ActionModeBase::canUseLockButton() const {
  Player* unit = selectedUnit();
  if (unit == nullptr) return false;
  Plan* plan = unit->getFirstPlan();
  PlanProgress* progress = unit->getFirstPlanProgress();
  if (plan == nullptr || progress == nullptr) return false;
  std::int32_t index = progress->edgeIndex;
  std::int32_t tail = index;
  // The search works on a copy, so index moves only when a further waypoint edge is found. The
  // button is usable if an edge follows: with progress at 2 and the next waypoint edge at 4, a
  // plan of 5 edges gives false and one of 6 gives true.
  if (plan->nextSelectableWaypointEdge(tail)) index = tail;
  return index < plan->edges.Count() - 1;
}

void ActionModeBase::refreshLockButton(bool mode) {
  if (inTutorial()) return;
  getHUDManager()->SetLockButtonMode(canUseLockButton(), mode);
}

// Selects the start waypoint of the edge the unit has reached. With no plan, or a progress outside
// it, the selection stays as it was.
void ActionModeBase::selectCurrentWaypoint() {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr) return;
  Plan* plan = unit->getFirstPlan();
  PlanProgress* progress = unit->getFirstPlanProgress();
  if (plan == nullptr || progress == nullptr || progress->edgeIndex < 0 ||
      progress->edgeIndex >= plan->edges.Count())
    return;
  PlanEdge* edge = plan->edges[progress->edgeIndex];
  planEditor->selectWaypoint(&edge->getStartWaypoint(), plan, edge);
}

bool ActionModeBase::unitHasOpenPlan(const Player& unit) {
  if (unit.alive == 0) return false;
  const Plan* plan = unit.getFirstPlan();
  const PlanProgress* progress = unit.getFirstPlanProgress();
  if (plan == nullptr || progress == nullptr) return false;
  const std::int32_t first = std::max(progress->edgeIndex, 0);
  // Three or more edges from the progress on are open whatever their orders: with first at 0, a
  // count of 3 gives 2 and passes, while a count of 2 gives 1 and goes on to the orders.
  if (plan->edges.Count() - 1 - first > 1) return true;
  // The first order of the edge's stacks still to run decides: a turn-wait
  // order ends the edge, any other is open.
  auto edgeHasOpenOrder = [&](std::int32_t i) {
    const PlanEdge* edge = plan->edges[i];
    // On the edge in progress the stacks up to stackIndex are already done, so the search begins
    // after them; later edges are searched from their first stack.
    const std::int32_t firstStack = i == progress->edgeIndex ? progress->stackIndex + 1 : 0;
    for (std::int32_t k = std::max(firstStack, 0); k < edge->stacks.Count(); ++k) {
      // The loop returns on its first order; an empty stack runs no iteration and the search moves
      // on to the next one.
      for (const Order* order : edge->stacks[k]->orders)
        return order->typeCode != Order::kTurnWaitCode;
    }
    return false;
  };
  for (std::int32_t i = first; i < plan->edges.Count(); ++i)
    if (edgeHasOpenOrder(i)) return true;
  return false;
}

// --- Cycling -----------------------------------------------------------------

void ActionModeBase::cycleUnitBy(std::int32_t direction) {
  VorskManager* manager = match();
  PlanEditor* planEditor = editor();
  InputController_c* input = InputController_c::Instance();
  if (manager == nullptr || planEditor == nullptr) return;
  if (!(manager->isInPlanningPhase() || manager->isTurnPrimed()) || manager->isGameOver()) return;
  if (getHUDManager()->IsShowingIM()) return;
  if (input != nullptr && (input->GetNoCameraModeRedirect() || popupUp())) return;
  releaseHeldInput();
  // A drag still running belongs to the unit selected now, so it ends before the selection
  // changes.
  if (planEditor->unitDragActive) planEditor->endUnitDrag();
  WorldState* world = manager->getCurrentWorld();
  if (world == nullptr) return;

  std::vector<Player*> candidates;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    // Both teams are gathered here; they are split further down by the selected unit's team.
    if (unit->alive == 0 || !PlanEditor::canSelectUnit(*unit)) continue;
    if (unit->sideUnit != 0 || unit->friendlyAI != 0) continue;
    candidates.push_back(unit);
  }
  Player* selected = planEditor->getSelectedPlayer();
  // Run after the new selection is made, so the handle and the hover of the previous unit do not
  // linger.
  auto cleanUp = [&] {
    playSound("UnitCycle");
    dropHandle();
    planEditor->getMouseOver().clear();
    requestRedraw();
  };
  if (selected == nullptr) {
    // With nothing selected, the active team's unit with the greatest x is taken whatever the
    // direction; among equals the first one found stays.
    Player* best = nullptr;
    for (Player* unit : candidates) {
      if (unit->getTeam() != manager->activeTeam) continue;
      if (best == nullptr || unit->getPosition().x > best->getPosition().x) best = unit;
    }
    if (best == nullptr) return;
    planEditor->selectUnit(best, false);
    cleanUp();
    return;
  }
  // Each list by descending x: a unit goes before the first unit whose x is
  // not greater than its own.
  auto insertByX = [](std::vector<Player*>& list, Player* unit) {
    // Inserting 7 into 9, 5 gives 9, 7, 5. A unit with the same x as one already listed goes in
    // front of it.
    auto place = std::find_if(list.begin(), list.end(), [unit](const Player* other) {
      return other->getPosition().x <= unit->getPosition().x;
    });
    list.insert(place, unit);
  };
  std::vector<Player*> own;
  std::vector<Player*> others;
  for (Player* unit : candidates)
    insertByX(unit->getTeam() == selected->getTeam() ? own : others, unit);
  auto at = std::find(own.begin(), own.end(), selected);
  Player* next = nullptr;
  // The selected unit is not a candidate, for example because it has died. Only a tutorial then
  // moves on, to the first unit of that team.
  if (at == own.end()) {
    if (!inTutorial() || own.empty()) return;
    next = own.front();
  } else if (own.size() == 1 && others.size() == 1) {
    // With a single candidate on each side, cycling swaps between the two in either direction.
    next = others.front();
  } else if (direction <= 0) {
    // Back means towards greater x, and both directions wrap around. A lone unit comes out as its
    // own neighbour, which the test below treats as no change.
    next = at == own.begin() ? own.back() : *(at - 1);
  } else {
    next = at + 1 == own.end() ? own.front() : *(at + 1);
  }
  planEditor->selectUnit(next, false);
  keepSelectedUnitInView();
  if (next != selected) {
    selectCurrentWaypoint();
    cleanUp();
  }
}

void ActionModeBase::cycleWaypointBy(std::int32_t direction) {
  PlanEditor* planEditor = editor();
  InputController_c* input = InputController_c::Instance();
  if (planEditor == nullptr || getHUDManager()->IsShowingIM()) return;
  if (input != nullptr && (popupUp() || input->GetNoCameraModeRedirect())) return;
  Player* unit = selectedUnit();
  const PlanSelection& current = planEditor->getCurrent();
  Plan* plan = unit != nullptr ? unit->getFirstPlan() : nullptr;
  PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
  const std::int32_t selectedEdge = current.getEdgeIndex();
  if (plan == nullptr || progress == nullptr || selectedEdge < 0 || inTutorial()) return;
  const std::int32_t first = progress->edgeIndex;
  const std::int32_t last = plan->edges.Count() - 1;
  // With the progress on the last edge there is nothing to step to, so only the sound answers.
  if (first >= last) {
    playSound("Locked");
    return;
  }
  if (selectedEdge < first || selectedEdge > last) return;
  releaseHeldInput();
  playSound("WayCycle");
  std::int32_t edge = selectedEdge;
  // A direction of 0 leaves the selection alone and only goes on to pin the cursor to it.
  if (direction != 0) {
    std::int32_t k = selectedEdge;
    if (direction < 0)
      plan->prevSelectableWaypointEdge(k);
    else
      plan->nextSelectableWaypointEdge(k);
    // The step reaches from a waypoint edge past the path edge beside it to the next waypoint
    // edge.
    const std::int32_t step = isWaypointEdge(plan->edges[k]) ? 2 : 1;
    std::int32_t candidate = direction < 0 ? k - 1 : k + 1;
    // Stepping past either end wraps around within the part of the plan still to run, so edges
    // already done are not reached.
    if (candidate < first) candidate = last;
    if (candidate > last) candidate = first;
    PlanEdge* candidateEdge = plan->edges[candidate];
    if (!isWaypointEdge(candidateEdge) && candidateEdge->stacks.Count() == 0) {
      // A path edge without stacks is passed over: from waypoint edge 2 going forward, a bare edge
      // 3 leads to edge 4. If that lies outside the range, edge 3 is kept.
      const std::int32_t further = direction < 0 ? k - step : k + step;
      if (further >= first && further <= last) candidate = further;
    }
    edge = candidate;
    PlanEdge* chosen = plan->edges[edge];
    planEditor->selectWaypoint(&chosen->getStartWaypoint(), plan, chosen);
    if (chosen->stacks.Count() > 0) {
      OrderStack* stack = chosen->stacks[chosen->stacks.Count() - 1];
      Order* order = nullptr;
      // Takes the last order of the last stack, except when that is the stack's only order and has
      // type 46; then just the waypoint is selected.
      for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
        if (i == 0 && stack->orders[i]->typeCode == 46) break;
        order = stack->orders[i];
        break;
      }
      if (order != nullptr) planEditor->selectOrder(stack, order);
    }
  }
  keepSelectedUnitInView();
  if (Waypoint* w = planEditor->getCurrent().getWaypoint()) {
    // Pins the cursor to the new waypoint. pick then uses this point instead of the pointer's, so
    // the hover follows the keys and not a resting pointer.
    stickyPoint = {w->x, w->y};
    stickyCursor = true;
  }
  requestRedraw();
}

// --- Dragging waypoints --------------------------------------------------------

void ActionModeBase::dragTo(const GroundPoint& point) {
  // No press took hold, so the movement is not a drag. State 1 passes as well, since a drag begins
  // from a held press.
  if (dragState == 0) return;
  dragWaypointTo(toPlane(point));
}
