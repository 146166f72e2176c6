/*
 * Runs the ten-segment command wheel over the current plan selection. enter and setUpWheel decide
 * which segments are shown and enabled for the selected unit, the redirect setting and the
 * tutorial. The stick or a number key then picks a command, and activateCommand carries it out: it
 * switches to another mode, opens the clear question or edits the orders of the selected waypoint
 * edge on the spot. currentCommand, segmentShown and segmentEnabled are shared by these paths, so
 * setUpWheel has to run again when the selected unit changes. Order edits look only behind the
 * last turn-wait order, which closes off earlier stops.
 */
#include "game/match/modes/CommandWheelMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/OrderZones.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/match/modes/ActionCallback.h"
#include "game/match/modes/WaitMode.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/HUDManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr int kCallerLevel = 2;
// The keys of the ten commands (scan codes): the keypad's 1 to 9 and 0, and
// the top row's 1 to 9 and 0.
constexpr int kKeypadKeys[CommandWheelMode::kSegments] = {79, 80, 81, 75, 76, 77, 71, 72, 73, 82};
// Both key tables are indexed by command, so the keypad's 1 and the top row's 1 both run command
// 0, and the two 0 keys run command 9.
constexpr int kTopRowKeys[CommandWheelMode::kSegments] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The input actions that close the wheel: the pointer's press, the command
// and interface toggles and confirm; undo leaves it.
constexpr int kActionPointerPress = 53;
// The first entry has to stay equal to kActionPointerPress, which closeUnlessOnWheel treats
// differently from the others.
constexpr int kActionsClosing[] = {53, 1, 2, 0};
constexpr int kActionUndo = 3;
// The pad stick's axes (each its negative and positive action).
constexpr int kStickY = 18;
constexpr int kStickX = 20;
constexpr float kStickDeadZone = 0.4f;
// A full turn of 360 degrees shared by ten segments; it has to change together with kSegments.
constexpr float kSegmentWidth = 36.0f;

// The mode and tutorial event of each command that switches modes.
constexpr int kCommandMode[CommandWheelMode::kSegments] = {ActionModeBase::kAimMode,
                                                           ActionModeBase::kSweepMode,
                                                           ActionModeBase::kCheckMode,
                                                           ActionModeBase::kFocusMode,
                                                           CommandWheelMode::kUnitStateMode,
                                                           -1,
                                                           -1,
                                                           ActionModeBase::kWaitMode,
                                                           -1,
                                                           -1};
// Read only by switchForCommand, so just the entries of commands with a mode in kCommandMode
// matter. The toggles post their own events.
constexpr int kCommandEvent[CommandWheelMode::kSegments] = {8, 9, 10, 11, 55, -1, 19, 12, -1, -1};
// The tutorial's contexts and options that block a command's key.
constexpr int kCommandContext[CommandWheelMode::kSegments] = {2, 4, 3, 6, -1, -1, -1, 7, -1, -1};
// In both tables -1 means that the tutorial has no such block for the command. applyTutorialLocks
// uses them to lock segments, and runCommand asks them again when a key is pressed.
constexpr int kCommandOption[CommandWheelMode::kSegments] = {-1, -1, -1, -1, 4, 5, 6, -1, 8, 9};

// Tutorial events of the wheel.
constexpr int kEventWheelOpened = 6;
constexpr int kEventWheelClosed = 7;
constexpr int kEventDuck = 15;
constexpr int kEventStand = 16;
constexpr int kEventEngage = 17;
constexpr int kEventContinue = 18;
constexpr int kEventResetTargeting = 19;
constexpr int kEventClearPlan = 53;
constexpr int kEventClearWaypoint = 54;

// The command hints: without and with the no-camera redirect.
struct CommandHint {
  std::uint32_t plain;
  std::uint32_t redirected;
};
// Indexed by command, so it needs an entry for each command up to kResetTargeting. Two equal ids
// mean that the redirect does not change the text.
constexpr CommandHint kHints[] = {
    {0xF17373C8u, 0x64D86F0Cu}, {0x97DD5C47u, 0x34F0422Bu}, {0x4236CC3Fu, 0x90DF51D3u},
    {0x51EF186Fu, 0x1314E453u}, {0xD7E7B430u, 0xD7E7B430u}, {0x8E815E2Cu, 0x8E815E2Cu},
    {0x978F18CFu, 0x054327BBu},
};
// Unlike the other pairs, the second text is used when a wait cannot be entered; showCommandHint
// does not look at the redirect to choose between them.
constexpr CommandHint kHintWait = {0x14346CF6u, 0x857AC45Cu};
constexpr CommandHint kHintStopOnSight = {0x13626CE0u, 0x3D3EE69Cu};
constexpr CommandHint kHintContinueOnSight = {0x2A0E652Bu, 0xC7D1986Fu};
constexpr CommandHint kHintDuck = {0x48A9CAFAu, 0xC28EEFAEu};
constexpr CommandHint kHintStand = {0x2C373907u, 0xA7F9314Bu};
constexpr std::uint32_t kUndoLook = 0x8F1D06AEu;

InputController_c* controller() {
  return InputController_c::Instance();
}

bool redirectSet() {
  InputController_c* input = controller();
  return input != nullptr && input->GetNoCameraModeRedirect();
}

void postEvent(int type) {
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEventType(type);
}

void postEventAtSelection(int type) {
  TutorialManager_c* tutorial = getTutorialManager();
  PlanEditor* planEditor = VorskManager::getPlanEditor();
  // Does nothing without a tutorial or a plan editor, since the event needs the position of the
  // current selection.
  if (tutorial == nullptr || planEditor == nullptr) return;
  const Vec2 at = planEditor->getCurrent().getPosition();
  tutorial->PostEventAtPosition(type, at.x, at.y);
}

bool throwsOrLaunches(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && (data->projectileType == 1 || data->projectileType == 2);
}

// Guards the casts to WaypointEdge further down and the edits that make sense only at a waypoint.
// A null edge gives false.
bool isWaypointEdge(const PlanEdge* edge) {
  return edge != nullptr && edge->kind == PlanEdge::kWaypointKind;
}

// The unit's plan icon flags up to the selected edge: standing, continuing
// on sight, aim set.
struct IconFlags {
  bool standing = false;
  bool continues = false;
  bool aimSet = false;
};

IconFlags iconFlagsAt(const Player& unit, std::int32_t edgeIndex) {
  std::uint8_t flags[3] = {0, 0, 0};
  // The bytes come back in the order of the fields of IconFlags, and the array needs room for all
  // three.
  unit.getPlanIconFlags(flags, edgeIndex);
  return {flags[0] != 0, flags[1] != 0, flags[2] != 0};
}

// The time the wait bar shows (seconds), which the redirected hints quote.
float timeBarSeconds() {
  return 0.0f;
}

}  // namespace

CommandWheelMode::CommandWheelMode() : m_action(*this) {}

OrderStack* CommandWheelMode::lastStackOfSelectedEdge() {
  PlanEditor* planEditor = editor();
  PlanEdge* edge = planEditor != nullptr ? planEditor->getCurrent().getEdge() : nullptr;
  // Null stands for several cases: no editor, no selected edge, an edge that is no waypoint, or
  // one without stacks. Callers have to test for it.
  if (!isWaypointEdge(edge) || edge->stacks.Count() == 0) return nullptr;
  return edge->stacks[edge->stacks.Count() - 1];
}

// --- Enter and exit -----------------------------------------------------------------

void CommandWheelMode::enter(int previous) {
  // Read before the base class's enter runs, so nothing that enter does can change the answer used
  // for the sound below.
  const bool requested = isWheelRequested();
  ActionModeBase::enter(previous);
  postEvent(kEventWheelOpened);
  // The camera holds still under the wheel.
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) {
    if (WorldCursor_c* cursor = view->CursorComponent()) cursor->StopTimedMove();
  }
  if (previous != kCommandWheelMode && !requested) playSound("CWOpen");
  if (InputController_c* input = controller()) {
    cursorX = input->GetPointerX();
    cursorY = input->GetPointerY();
  }
  HUDManager_c* hud = getHUDManager();
  if (!inTutorial()) {
    hud->SetUndoButtonMode(kUndoLook);
    hud->EnableUndoButton(false);
    hud->EnableCommandButton(false);
    hud->EnableConfirmButton(redirectSet());
  }
  PlanEditor* planEditor = editor();
  // Remembered only to be compared: update sees from it that another edge was selected and then
  // refreshes the indicators.
  wheelEdge.Set(planEditor != nullptr && planEditor->getCurrent().getEdge() != nullptr
                    ? &planEditor->getCurrent().getEdge()->refList()
                    : nullptr);
  // Set before setUpWheel, which may move it to kStance for a unit that is not active. The hint is
  // shown last so that it fits the final choice.
  currentCommand = 0;
  setUpWheel();
  showCommandHint(currentCommand);
}

void CommandWheelMode::exit(int next) {
  ActionModeBase::exit(next);
  postEvent(kEventWheelClosed);
  // With no current command, activateCommand does nothing until the wheel is entered again.
  currentCommand = kNoCommand;
  HUDManager_c* hud = getHUDManager();
  hud->ResetWheelSegments();
  hud->SetCommandWheelShown(false);
  hud->EnableUndoButton(false);
  hud->LockWheelSegment(static_cast<unsigned>(-1), false, false);
  // The HUD was given the address of m_action, a member of this mode, and should not keep it once
  // the wheel is closed.
  hud->SetCommandWheelAction(nullptr);
}

// --- Setting up the segments ------------------------------------------------------------

void CommandWheelMode::lockSegment(int kind, bool keepShown) {
  // The two flags have separate uses: the stick can point only at shown segments, while
  // activateCommand needs an enabled one. A segment locked with keepShown true can so still show
  // its hint but not run.
  segmentShown[kind] = keepShown;
  segmentEnabled[kind] = false;
  getHUDManager()->LockWheelSegment(static_cast<unsigned>(kind), true, keepShown);
}

// Rebuilds the wheel from scratch for the selected unit. The order matters: the flags are first
// set for all segments, then the locks of the unit, the redirect and the tutorial are laid over
// them.
void CommandWheelMode::setUpWheel() {
  HUDManager_c* hud = getHUDManager();
  hud->SetCommandWheelShown(false);
  hud->SetCommandWheelAction(&m_action);
  hud->ResetWheelSegments();
  hud->SetCommandWheelShown(true);
  Player* unit = selectedUnit();
  // Kept for the comparisons in pressAt and cycleUnitBy, which rebuild the wheel only if the unit
  // really changed.
  wheelUnit.Set(unit != nullptr ? &unit->refList() : nullptr);
  for (int k = 0; k < kSegments; ++k) {
    // Without a unit all segments start hidden and disabled, so neither the stick nor a key can
    // run a command.
    segmentShown[k] = unit != nullptr;
    segmentEnabled[k] = unit != nullptr;
  }
  if (unit != nullptr) {
    refreshIndicators();
    hud->LockWheelSegment(static_cast<unsigned>(-1), false, false);
    if (throwsOrLaunches(*unit)) {
      // These units fire at points, so the commands about targets and sweeping are hidden.
      // toggleEngage and runDefaultCommand refuse such units as well.
      for (int kind : {kResetTargeting, kEngage, kFocus, kSweep}) lockSegment(kind, false);
    } else if (!unit->isStateActive()) {
      for (int kind : {kAim, kSweep, kCheck, kFocus, kResetTargeting, kEngage, kUnitState})
        lockSegment(kind, false);
      // For an inactive unit the command chosen by enter may be locked now, so the highlight moves
      // to stance, which this branch leaves open.
      currentCommand = kStance;
    }
  }
  if (redirectSet()) {
    // With the redirect set, waiting and clearing are hidden whatever the unit is.
    lockSegment(kWait, false);
    lockSegment(kClear, false);
  }
  applyTutorialLocks();
  if (currentCommand != kNoCommand)
    hud->HighlightWheelSegment(static_cast<unsigned>(currentCommand));
}

void CommandWheelMode::applyTutorialLocks() {
  TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial == nullptr || !tutorial->IsInTutorial()) return;
  getHUDManager()->SetCommandWheelScale(0.5f);
  // Locked throughout the tutorial, which is why the loop below leaves its option out. keepShown
  // is true here and below, so the player still sees the segments but cannot run them.
  lockSegment(kUnitState, true);
  for (int kind = 0; kind < kSegments; ++kind) {
    // One blocked context or one blocked option is enough to lock the segment; the test for -1
    // keeps the tutorial from being asked about an entry that does not exist.
    const bool blocked =
        (kCommandContext[kind] >= 0 && tutorial->IsContextBlocked(kCommandContext[kind])) ||
        (kCommandOption[kind] >= 0 && kind != kUnitState &&
         tutorial->IsOptionBlocked(kCommandOption[kind]));
    if (blocked) lockSegment(kind, true);
  }
}

void CommandWheelMode::refreshIndicators() {
  Player* unit = selectedUnit();
  PlanEditor* planEditor = editor();
  if (unit == nullptr || planEditor == nullptr) return;
  // The flags are taken at the selected edge, so the wheel shows what the unit will be doing there
  // and not what it does now.
  const IconFlags flags = iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex());
  HUDManager_c* hud = getHUDManager();
  hud->SetWheelDuck(!flags.standing);
  hud->SetWheelEngage(!flags.continues);
}

// --- Per frame and the pointer ----------------------------------------------------------

void CommandWheelMode::update() {
  ActionModeBase::update();
  // The base class's update may have left the mode, and then the wheel must not be touched.
  if (!isActive()) return;
  PlanEditor* planEditor = editor();
  PlanEdge* edge = planEditor != nullptr ? planEditor->getCurrent().getEdge() : nullptr;
  if (edge != wheelEdge.GetTarget() && selectedUnit() != nullptr) {
    wheelEdge.Set(edge != nullptr ? &edge->refList() : nullptr);
    if (edge != nullptr) {
      refreshIndicators();
      // Only these two hints depend on the unit's flags at the edge; the others stay right when
      // the edge changes.
      if (currentCommand == kEngage || currentCommand == kStance) showCommandHint(currentCommand);
    }
  }
  // Costs little when nothing is pointed at: refreshHints returns early for a centred stick or
  // when the mouse is the pointer, and currentCommand then keeps its last value.
  if (stickSegment() != currentCommand) refreshHints();
}

void CommandWheelMode::pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
                               bool shiftHeld) {
  ActionModeBase::pressAt(point, fromPointer, doublePress, shiftHeld);
  // A press can select another unit or leave the mode, so both are tested after the base class has
  // handled it.
  if (isActive() && selectedUnit() != wheelUnit.GetTarget()) setUpWheel();
}

void CommandWheelMode::releaseAt(const GroundPoint& point, bool fromPointer) {
  if (getHUDManager()->IsShowingIM()) return;
  // Read before the base class handles the release, so that a drag is still known afterwards and
  // does not count as a click.
  const bool dragged = getDragState() == 2;
  ActionModeBase::releaseAt(point, fromPointer);
  if (dragged || !isActive()) return;
  // A release that does not come from the pointer runs the current command. One from the pointer
  // picks the unit under it instead.
  if (!fromPointer) {
    activateCommand();
    return;
  }
  VorskManager* manager = match();
  PlanEditor* planEditor = editor();
  // Units can be picked this way only while planning, before the turn is primed and without the
  // redirect.
  if (manager == nullptr || planEditor == nullptr || !manager->isInPlanningPhase() ||
      manager->isTurnPrimed() || redirectSet())
    return;
  PlanSelection& hover = planEditor->getMouseOver();
  Player* hovered = hover.getUnit();
  if (hovered == nullptr || hover.kind == PlanSelection::kEdge ||
      !PlanEditor::canSelectUnit(*hovered) || hovered->friendlyAI != 0)
    return;
  // These values are taken from the hover before selectUnit is called, so the waypoint chosen
  // below is the one that was clicked, whatever the selection change does to the hover.
  const bool onWaypoint = hover.kind == PlanSelection::kWaypoint;
  Waypoint* waypoint = hover.getWaypoint();
  Plan* plan = hover.getPlan();
  PlanEdge* edge = hover.getEdge();
  planEditor->selectUnit(hovered, false);
  if (onWaypoint && waypoint != nullptr) planEditor->selectWaypoint(waypoint, plan, edge);
  setUpWheel();
}

void CommandWheelMode::cycleUnitBy(std::int32_t direction) {
  ActionModeBase::cycleUnitBy(direction);
  if (selectedUnit() != wheelUnit.GetTarget()) setUpWheel();
}

void CommandWheelMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->SetCommandWheelShown(false);
  hud->EnableTimeBar(false);
}

void CommandWheelMode::refreshHints() {
  InputController_c* input = controller();
  // With the mouse as pointer the stick has no say, and the hint is left as it is.
  if (input == nullptr || input->IsMouseThePointer()) return;
  const int segment = stickSegment();
  if (segment == kNoCommand || !segmentShown[segment]) return;
  // If the HUD refuses the highlight, currentCommand stays unchanged and the next update tries
  // again.
  if (!getHUDManager()->HighlightWheelSegment(static_cast<unsigned>(segment))) return;
  currentCommand = segment;
  showCommandHint(segment);
}

// --- The pad's stick -------------------------------------------------------------------

int CommandWheelMode::segmentForStick(float x, float y, const bool shown[kSegments]) {
  // The stick counts as centred only if both axes are below the limit: (0.39, 0.39) selects
  // nothing, (0.4, 0) does.
  if (std::fabs(x) < kStickDeadZone && std::fabs(y) < kStickDeadZone) return kNoCommand;
  const float half = kSegmentWidth / 2.0f;
  const float angle = std::atan2(y, x) * 180.0f / 3.14159265f;
  // Shifting by half a segment puts segment 0 between -18 and 18, so its upper bound is 18 and
  // each further one lies 36 higher. A stick straight along y has 90 degrees, f is 72, and the
  // first bound above it is 90, segment 2. An angle of -10 gives -28, wrapped to 332, segment 9.
  float f = angle - half;
  if (f < -half) f += 360.0f;
  int pointed = kNoCommand;
  for (int i = 0; i < kSegments; ++i) {
    if (f < half + kSegmentWidth * static_cast<float>(i)) {
      pointed = i;
      break;
    }
  }
  if (pointed == kNoCommand) return kNoCommand;
  if (shown[pointed]) return pointed;
  // The shown segment whose centre (36 i + 18 degrees) lies nearest the
  // stick; of two as near, the one above.
  const float stick = angle < 0.0f ? angle + 360.0f : angle;
  int best = kNoCommand;
  float bestDistance = 0.0f;
  for (int step = 1; step < kSegments; ++step) {
    // Looks at the neighbours on both sides, wrapping round the ends. At 100 degrees with segment
    // 2 hidden, segment 3 is 26 degrees away and segment 1 is 46, so 3 wins.
    for (int candidate : {(pointed + step) % kSegments, (pointed - step + kSegments) % kSegments}) {
      if (!shown[candidate]) continue;
      const float centre = kSegmentWidth * static_cast<float>(candidate) + half;
      float distance = std::fabs(centre - stick);
      // Takes the shorter way round: a stick at 350 and a centre at 18 are 332 apart by
      // subtraction, but really 28.
      if (distance > 180.0f) distance = 360.0f - distance;
      // The strict comparison keeps the first of two equal distances, and the candidate above is
      // tried first. If no segment is shown, the result stays kNoCommand.
      if (best == kNoCommand || distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
  }
  return best;
}

int CommandWheelMode::stickSegment() const {
  InputController_c* input = controller();
  if (input == nullptr || getHUDManager()->IsShowingIM()) return kNoCommand;
  qvl::InputActionSet_c& actions = input->GetActionSet();
  const float x = actions.GetAxis(kStickX, kStickX + 1).value;
  const float y = actions.GetAxis(kStickY, kStickY + 1).value;
  return segmentForStick(x, y, segmentShown);
}

// --- Hints -------------------------------------------------------------------------------

std::string CommandWheelMode::withBarTime(const std::string& text, float seconds) {
  // Only the first '0' is replaced: "Wait 0 s" with 2.5 seconds becomes "Wait 2.5 s". A text
  // without one is returned unchanged.
  const std::size_t at = text.find('0');
  if (at == std::string::npos) return text;
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(seconds));
  return text.substr(0, at) + number + text.substr(at + 1);
}

void CommandWheelMode::showCommandHint(int kind) {
  HUDManager_c* hud = getHUDManager();
  if (hud->IsShowingIM() || kind < 0 || kind >= kSegments) return;
  const bool redirected = redirectSet();
  std::uint32_t id = 0;
  // This comparison relies on the numbering of the commands: those up to kResetTargeting have
  // fixed texts in kHints.
  if (kind <= kResetTargeting) {
    id = redirected ? kHints[kind].redirected : kHints[kind].plain;
  } else if (kind == kWait) {
    id = canEnterWait() ? kHintWait.plain : kHintWait.redirected;
  } else {
    Player* unit = selectedUnit();
    PlanEditor* planEditor = editor();
    if (unit == nullptr || planEditor == nullptr) return;
    const IconFlags flags = iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex());
    // The text names what the command would do next: a unit that continues on sight is offered to
    // stop, a standing one to duck.
    const CommandHint& hint = kind == kEngage
                                  ? (flags.continues ? kHintStopOnSight : kHintContinueOnSight)
                                  : (flags.standing ? kHintDuck : kHintStand);
    id = redirected ? hint.redirected : hint.plain;
  }
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  if (!redirected) {
    if (id != 0) hints.addTextId(id);
  } else {
    hints.addText(withBarTime(LocalisedTextRef{id, ""}.Resolve(), timeBarSeconds()));
  }
  hud->SetHintStrings(hints, false);
}

// --- Commands ----------------------------------------------------------------------------

void CommandWheelMode::selectCommand(int kind) {
  // Choosing the current command again changes nothing, so the highlight and the hint are not set
  // anew.
  if (kind < 0 || kind >= kSegments || kind == currentCommand) return;
  getHUDManager()->HighlightWheelSegment(static_cast<unsigned>(kind));
  showCommandHint(kind);
  currentCommand = kind;
}

void CommandWheelMode::switchForCommand(int kind) {
  HUDManager_c* hud = getHUDManager();
  // May be called only for a command that has a mode in kCommandMode; for the others the entry is
  // -1. activateCommand keeps to this.
  switchTo(kCommandMode[kind]);
  postEventAtSelection(kCommandEvent[kind]);
  hud->ChooseWheelSegment(static_cast<unsigned>(kind));
}

void CommandWheelMode::activateCommand() {
  // Kept in a local because exit sets currentCommand to kNoCommand, and the commands below can
  // leave the wheel.
  const int kind = currentCommand;
  if (kind < 0 || kind >= kSegments || !segmentEnabled[kind]) return;
  switch (kind) {
    case kAim:
    case kSweep:
    case kCheck:
    case kFocus:
    case kUnitState:
      switchForCommand(kind);
      break;
    case kClear:
      askClear();
      getHUDManager()->ChooseWheelSegment(kClear);
      break;
    case kResetTargeting:
      toggleResetTargeting();
      break;
    case kWait:
      // Without room for a wait the command does nothing; the hint from showCommandHint has
      // already changed to say so.
      if (canEnterWait()) switchForCommand(kind);
      break;
    case kEngage:
      toggleEngage();
      // Shown again because its text depends on the flags that the toggle has just changed.
      showCommandHint(kind);
      break;
    case kStance:
      toggleStance();
      showCommandHint(kind);
      break;
    default:
      break;
  }
}

void CommandWheelMode::runCommand(int kind) {
  if (kind < 0 || kind >= kSegments || getHUDManager()->IsShowingIM()) return;
  // A key reaches a command without going through the wheel's highlight, so the tutorial's blocks
  // are asked again here and not only when the wheel is set up.
  if (TutorialManager_c* tutorial = getTutorialManager();
      tutorial != nullptr && tutorial->IsInTutorial()) {
    if (kCommandContext[kind] >= 0 && tutorial->IsContextBlocked(kCommandContext[kind])) return;
    if (kCommandOption[kind] >= 0 && tutorial->IsOptionBlocked(kCommandOption[kind])) return;
  }
  if (!segmentEnabled[kind]) return;
  // Has to be set first, as activateCommand takes its command from this field.
  currentCommand = kind;
  activateCommand();
  // These two commands stay on the wheel, so its indicators are read again from the unit's flags
  // after the edit.
  if (kind == kEngage || kind == kStance) refreshIndicators();
}

void CommandWheelMode::leaveWheel() {
  // In the tutorial the wheel cannot be left this way while the HUD reports IsShowingIM.
  if (inTutorial() && getHUDManager()->IsShowingIM()) return;
  switchTo(kPathMode);
  playSound("CWHide");
}

bool CommandWheelMode::canEnterWait() const {
  PlanEditor* planEditor = editor();
  // The answer is false in one case only: a waypoint is selected, the plan has no other selectable
  // waypoint, and the plan is full. Anything that cannot be checked counts as allowed.
  if (planEditor == nullptr) return true;
  const PlanSelection& current = planEditor->getCurrent();
  Plan* plan = current.getPlan();
  if (plan == nullptr || !isWaypointEdge(current.getEdge())) return true;
  if (plan->hasOtherSelectableWaypoint(current.getEdgeIndex())) return true;
  return !planEditor->isPlanFull(nullptr, 0);
}

void CommandWheelMode::registerInputs() {
  registerCycleInputs();
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  for (int kind = 0; kind < kSegments; ++kind) {
    for (int key : {kKeypadKeys[kind], kTopRowKeys[kind]}) {
      // The command's number goes along as the last argument and comes back as userValueA, so one
      // handler serves all twenty keys.
      input->AddCaller(this, &CommandWheelMode::onCommandKey, kCallerLevel,
                       qvl::INPUT_DEVICE_KEYBOARD, key, qvl::INPUT_PRESSED, false, kind);
    }
  }
  for (int action : kActionsClosing) {
    input->AddCaller(this, &CommandWheelMode::closeUnlessOnWheel, kCallerLevel,
                     qvl::INPUT_DEVICE_ACTION, action, qvl::INPUT_PRESSED, false, action);
  }
  input->AddCaller(this, &CommandWheelMode::onLeaveKey, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                   kActionUndo, qvl::INPUT_PRESSED, false, kActionUndo);
}

void CommandWheelMode::onCommandKey(const qvl::InputInformation_c* event) {
  runCommand(event->userValueA);
}

void CommandWheelMode::onLeaveKey(const qvl::InputInformation_c*) {
  leaveWheel();
}

void CommandWheelMode::closeUnlessOnWheel(const qvl::InputInformation_c* event) {
  // Set before the checks below, so the press is used up even when the wheel stays open.
  event->consumed = true;
  HUDManager_c* hud = getHUDManager();
  if (event->userValueA == kActionPointerPress) {
    InputController_c* input = controller();
    // A press over the HUD may be meant for the wheel itself and must not close it. The other
    // closing actions have no position and skip this test.
    if (input != nullptr && hud->IsPointOverHUD(input->GetPointerX(), input->GetPointerY())) return;
  }
  if (hud->IsShowingIM()) return;
  switchTo(kPathMode);
  playSound("CWHide");
}

// --- The toggles --------------------------------------------------------------------------

void CommandWheelMode::toggleStance() {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr || planEditor->getCurrent().getPlan() == nullptr)
    return;
  std::int32_t duck = -1;
  std::int32_t stand = -1;
  OrderStack* stack = lastStackOfSelectedEdge();
  if (stack != nullptr) {
    // Runs from the newest order back to the last turn wait and overwrites on each match, so each
    // index ends at the oldest order of its kind in this stop. -1 means there is none.
    for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
      const std::int32_t type = stack->orders[i]->typeCode;
      if (type == Order::kTurnWaitCode) break;
      if (type == DuckOrder::kTypeCode) duck = i;
      if (type == StandOrder::kTypeCode) stand = i;
    }
  }
  if (Waypoint* waypoint = planEditor->getCurrent().getWaypoint()) waypoint->clearState();
  HUDManager_c* hud = getHUDManager();
  if (duck >= 0) {
    // The order is swapped in place and so keeps its position in the stack. replaceOrderAt hands
    // back the old one, which has to be deleted here.
    delete stack->replaceOrderAt(duck, new StandOrder());
    postEventAtSelection(kEventStand);
    InputController_c::NoteEdit("stand");
    hud->SetWheelDuck(true);
  } else if (stand >= 0) {
    delete stack->replaceOrderAt(stand, new DuckOrder());
    postEventAtSelection(kEventDuck);
    InputController_c::NoteEdit("duck");
    hud->SetWheelDuck(false);
  } else {
    // With neither order at this stop, the stance carried over from earlier decides: a standing
    // unit gets a duck order, another one a stand order. The event and the edit note follow only
    // if the order was really added.
    const IconFlags flags = iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex());
    if (flags.standing) {
      if (planEditor->addDuckOrder(false)) {
        postEventAtSelection(kEventDuck);
        InputController_c::NoteEdit("duck");
      }
    } else if (planEditor->addStandOrder(false)) {
      postEventAtSelection(kEventStand);
      InputController_c::NoteEdit("stand");
    }
    hud->SetWheelDuck(iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex()).standing);
  }
  requestRedraw();
}

// Finds the first EOSOrder and the first COSOrder behind the last turn wait, over all stacks of
// the edge. Each index comes with its own stack, since the two may lie in different ones; an index
// of -1 means not found.
CommandWheelMode::OnSightOrders CommandWheelMode::findOnSightOrders(PlanEdge* edge) {
  OnSightOrders found;
  if (!isWaypointEdge(edge)) return found;
  for (OrderStack* stack : edge->stacks) {
    for (std::int32_t i = 0; i < stack->orders.Count(); ++i) {
      const std::int32_t type = stack->orders[i]->typeCode;
      if (type == Order::kTurnWaitCode) {
        // Walking forwards, a turn wait throws away what was found before it. In one stack with
        // EOSOrder, wait, COSOrder the result is eos -1 and cos 2.
        found = OnSightOrders();
      } else if (type == EOSOrder::kTypeCode && found.eos < 0) {
        found.eos = i;
        found.eosStack = stack;
      } else if (type == COSOrder::kTypeCode && found.cos < 0) {
        found.cos = i;
        found.cosStack = stack;
      }
    }
  }
  return found;
}

void CommandWheelMode::runDefaultCommand() {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr || throwsOrLaunches(*unit)) return;
  // Without a selected waypoint the current one is selected first, since the order needs an edge
  // to go to; if that gives no waypoint edge, nothing happens.
  if (planEditor->getCurrent().getWaypoint() == nullptr) selectCurrentWaypoint();
  PlanEdge* edge = planEditor->getCurrent().getEdge();
  if (!isWaypointEdge(edge)) return;
  // Engaging is only ever set: a unit that engages already keeps its orders.
  if (!iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex()).continues) return;
  const OnSightOrders found = findOnSightOrders(edge);
  // A COSOrder already at this stop is exchanged in place; adding an EOSOrder next to it would
  // leave two orders that contradict each other.
  if (found.cos >= 0)
    delete found.cosStack->replaceOrderAt(found.cos, new EOSOrder());
  else
    planEditor->addEOSOrder(false);
  requestRedraw();
}

void CommandWheelMode::toggleEngage() {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr || planEditor->getCurrent().getPlan() == nullptr ||
      throwsOrLaunches(*unit))
    return;
  // Searched before anything is edited. If both kinds are present, the EOSOrder is the one
  // exchanged.
  const OnSightOrders found = findOnSightOrders(planEditor->getCurrent().getEdge());
  OrderStack* eosStack = found.eosStack;
  OrderStack* cosStack = found.cosStack;
  const std::int32_t eos = found.eos;
  const std::int32_t cos = found.cos;
  if (Waypoint* waypoint = planEditor->getCurrent().getWaypoint()) waypoint->clearState();
  HUDManager_c* hud = getHUDManager();
  if (eos >= 0) {
    delete eosStack->replaceOrderAt(eos, new COSOrder());
    postEventAtSelection(kEventEngage);
    hud->SetWheelEngage(true);
  } else if (cos >= 0) {
    delete cosStack->replaceOrderAt(cos, new EOSOrder());
    postEventAtSelection(kEventContinue);
    hud->SetWheelEngage(false);
  } else {
    const IconFlags flags = iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex());
    // With no order of either kind at this stop, the new one is the opposite of what the unit
    // brings along from earlier.
    if (flags.continues) {
      if (planEditor->addEOSOrder(false)) postEventAtSelection(kEventContinue);
    } else if (planEditor->addCOSOrder(false)) {
      postEventAtSelection(kEventEngage);
    }
    hud->SetWheelEngage(iconFlagsAt(*unit, planEditor->getCurrent().getEdgeIndex()).continues);
  }
  requestRedraw();
}

void CommandWheelMode::toggleResetTargeting() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || !isWaypointEdge(planEditor->getCurrent().getEdge())) return;
  OrderStack* stack = lastStackOfSelectedEdge();
  // Pointers are kept instead of indexes, because removing the first order shifts the position of
  // the second.
  const Order* user = nullptr;
  const Order* automatic = nullptr;
  if (stack != nullptr) {
    for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
      const Order* order = stack->orders[i];
      if (order->typeCode == Order::kTurnWaitCode) break;
      const bool reset = order->typeCode == ResetTargetingOrder::kTypeCode;
      if (reset && order->autoAdded == 0) user = order;
      // An automatic reset or a ClearPriorityListsOrder is removed on each toggle, while only a
      // reset without autoAdded decides whether the toggle turns on or off.
      if ((reset && order->autoAdded != 0) || order->typeCode == ClearPriorityListsOrder::kTypeCode)
        automatic = order;
    }
  }
  // Called only with an order found in the loop above, so stack is not null here. It returns at
  // once after deleting, as the count has changed.
  auto remove = [stack](const Order* order) {
    for (std::int32_t i = 0; i < stack->orders.Count(); ++i) {
      if (stack->orders[i] == order) {
        stack->deleteOrderAt(i);
        return;
      }
    }
  };
  if (automatic != nullptr) remove(automatic);
  // A reset set by the player is taken away; if there was none, one is added. Two toggles in a row
  // so cancel each other.
  if (user != nullptr)
    remove(user);
  else
    planEditor->addResetTargetingOrder();
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addTextId(kHints[kResetTargeting].plain);
  getHUDManager()->SetHintStrings(hints, false);
  PlanSelection& current = planEditor->getCurrent();
  // The selection may still point to an order that was just deleted, so order and stack are
  // dropped from it. The waypoint stays selected, and kind is set back to it if it had become
  // kNothing.
  current.setOrder(nullptr);
  current.setStack(nullptr);
  if (current.kind == PlanSelection::kNothing && current.getWaypoint() != nullptr)
    current.kind = PlanSelection::kWaypoint;
  if (Waypoint* waypoint = current.getWaypoint()) waypoint->clearState();
  postEventAtSelection(kEventResetTargeting);
  getHUDManager()->HighlightWheelSegment(static_cast<unsigned>(currentCommand));
  requestRedraw();
}

// --- Clearing ------------------------------------------------------------------------------

void CommandWheelMode::askClear() {
  MessageBoxRequest request;
  request.defaultResult = static_cast<std::int32_t>(kClearPlan);
  request.title = {0x2DDDBCDDu, ""};
  request.message = {0x76F065F3u, ""};
  // The answer's number is both result and text of its button, and onClearAnswer compares against
  // the same constants.
  for (std::uint32_t answer : {kClearWaypoint, kClearPlan, kClearNothing})
    request.addButton(static_cast<std::int32_t>(answer), answer);
  HUDManager_c* hud = getHUDManager();
  // Wheel and hint bar give way to the box; onClearAnswer shows them again.
  hud->SetCommandWheelShown(false);
  hud->HideHintBar(true);
  askWithBox(request, new ActionCallback(this, &CommandWheelMode::onClearAnswer));
}

void CommandWheelMode::removeUserOrders(PlanEdge& edge) {
  if (edge.stacks.Count() == 0) return;
  OrderStack* stack = edge.stacks[edge.stacks.Count() - 1];
  // Goes backwards so that a deletion does not move the orders still to be visited. It stops at
  // the last turn wait and spares orders with autoAdded set.
  for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
    if (stack->orders[i]->typeCode == Order::kTurnWaitCode) break;
    if (stack->orders[i]->autoAdded == 0) stack->deleteOrderAt(i);
  }
}

void CommandWheelMode::onClearAnswer(std::uint32_t answer) {
  PlanEditor* planEditor = editor();
  VorskManager* manager = match();
  if (planEditor == nullptr || manager == nullptr) return;
  Player* unit = selectedUnit();
  PlanSelection& current = planEditor->getCurrent();
  if (answer == kClearWaypoint) {
    postEvent(kEventClearWaypoint);
    if (PlanEdge* edge = current.getEdge(); isWaypointEdge(edge)) {
      removeUserOrders(*edge);
      WaitMode::removeWaitSplit(*asWaypointEdge(edge));
      // The edge is read from the selection again, since taking out the wait split may have
      // changed the edges.
      if (PlanEdge* kept = planEditor->getCurrent().getEdge()) removeZonesOfOrder(*kept, nullptr);
    }
  } else if (answer == kClearPlan) {
    postEvent(kEventClearPlan);
    PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
    Plan* plan = unit != nullptr ? unit->getFirstPlan() : nullptr;
    // The plan is cut only if the selected plan is the unit's first one, because progress belongs
    // to that plan.
    if (progress != nullptr && plan != nullptr && plan == current.getPlan()) {
      // Each step takes the last waypoint's wait or the last step; a step
      // that changes nothing ends the loop.
      std::int32_t unchanged = 0;
      // Keeps the unit's edge and one behind it: with 5 edges the loop goes down to 2 for
      // edgeIndex 0 and to 4 for edgeIndex 2. The min keeps the bound from going below 0 when only
      // one edge is left.
      while (plan->edges.Count() > 0 &&
             progress->edgeIndex < plan->edges.Count() - std::min(plan->edges.Count(), 2) &&
             unchanged < 2) {
        const std::int32_t before = plan->edges.Count();
        removeZonesOfOrder(*plan->edges[before - 1], nullptr);
        plan->deleteLastStep();
        // A step may take only a wait and leave the count as it is, so one such step is allowed
        // and two in a row end the loop. Counts of 5, 5, 4, 4, 4 end after the fourth step.
        unchanged = plan->edges.Count() == before ? unchanged + 1 : 0;
      }
      if (plan->edges.Count() > 0) {
        PlanEdge* last = plan->edges[plan->edges.Count() - 1];
        if (isWaypointEdge(last)) {
          // Orders on the last edge go only if the unit has not reached it: with 2 edges left,
          // edgeIndex 0 clears them and edgeIndex 1 keeps them.
          if (last->stacks.Count() > 0 && progress->edgeIndex < plan->edges.Count() - 1)
            removeUserOrders(*last);
          static_cast<WaypointEdge*>(last)->timeHere = 0.0f;
          // The edge selected before may have been cut away, so the selection moves to the last
          // one that remains.
          planEditor->selectWaypoint(&last->getStartWaypoint(), plan, last);
          removeZonesOfOrder(*last, nullptr);
        }
      }
    }
  }
  PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
  if (progress != nullptr &&
      (answer == kClearPlan || planEditor->getCurrent().getEdgeIndex() == progress->edgeIndex)) {
    // The unit starts again from its defaults where it stands.
    const IconFlags flags = iconFlagsAt(*unit, progress->edgeIndex);
    HUDManager_c* hud = getHUDManager();
    hud->SetWheelDuck(!flags.standing);
    hud->SetWheelEngage(!flags.continues);
    if (!throwsOrLaunches(*unit) && flags.continues) planEditor->addEOSOrder(true);
    if (!flags.standing) planEditor->addStandOrder(true);
    if (flags.aimSet) planEditor->addCancelMoveAimOrder(true);
    unit->clearAim();
    unit->refreshIconFlags();
  }
  requestRedraw();
  // While another dialog is open, the wheel that askClear hid stays hidden and the mode does not
  // change.
  if (manager->getOpenDialogCount() > 0) return;
  HUDManager_c* hud = getHUDManager();
  hud->ResetWheelSegments();
  hud->SetCommandWheelShown(true);
  currentCommand = 0;
  hud->HighlightWheelSegment(0);
  hud->ShowHintBarMain();
  // The answer comes through a callback, so the mode may have been left meanwhile; only an active
  // wheel goes back to the path mode.
  if (isActive()) {
    switchTo(kPathMode);
    playSound("CWHide");
  }
}
