// The scripts' order adders: each builds one order and places it in the
// selected plan at the place the plan editor's selection names, after the
// editor's checks (PlanEditor::mayAddOrder). Every adder returns "1" when
// the order was placed and "0" otherwise; a refused edit changes neither
// the plan nor the selection. Lookups that find nothing (an enemy, a split,
// a zone, a unit number) and bad arguments are written to the debug log.
#include <string>

#include "game/campaign/TutorialManager.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/match/WorldSnapshot.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/ViewOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"
#include "platform/script/StringTable.h"

CONSOLE_FILE(Con::registerOrderAdderConsoleFunctions);

namespace {

using Rules = PlanEditor::OrderRules;

// The tutorial's script globals that let an order through while most
// orders are disabled.
constexpr char kAllowMoveAim[] = "$tutAllowMA";
// ignoreEnemy passes this gate, so ignoring by click and ignoring by unit number are let through
// by the same global.
constexpr char kAllowIgnore[] = "$tutAllowIgnore";
// A named array and not a literal, because addPlain takes its gate as a template argument, and C++
// does not accept a string literal there.
constexpr char kAllowClearIgnore[] = "$tutAllowClearIgnore";

// Tutorial events of the enemy orders.
constexpr int kTargetEventKind = 29;
// Posted by ignoreEnemy after the order is in the plan; a refused order posts nothing.
constexpr int kIgnoreEventKind = 30;

// A panel this near the clicked point is the one hacked.
constexpr float kPanelPickDistance = 40.0f;
// tryHackPanelHere compares this with each object's getType() and passes over the others before it
// measures any distance.
constexpr std::int32_t kPanelType = 3;
// How far the zone-reaction order looks for the unit it watches.
constexpr float kWatchedUnitDistance = 10000.0f;

// Scripts receive text, and string literals outlive the call, so no return buffer is needed.
const char* placed(bool value) {
  return value ? "1" : "0";
}

// The checks, then the order the maker builds; true when it was placed.
template <typename Make>
bool addChecked(const char* function, const Rules& rules, Make make) {
  // The three steps run left to right and stop at the first failure. The maker is called last, so
  // an edit refused by mayAddOrder allocates no order. The new order goes straight to placeOrder
  // and no pointer to it is kept here.
  PlanEditor* editor = matchPlanEditor(function);
  return editor != nullptr && editor->mayAddOrder(function, rules) && editor->placeOrder(make());
}

// --- Orders without arguments -------------------------------------------------

template <typename OrderType, bool NoHostage = false, bool NeedsEdge = false,
          const char* Gate = nullptr>
const char* addPlain(int, const char** argv) {
  // The template lists NoHostage before NeedsEdge, while Rules takes the edge first, so the two
  // are swapped here. The row addPlain<ClearIgnoreZonesOrder, false, true, kAllowClearIgnore>
  // therefore gives Rules{true, false, kAllowClearIgnore}: an edge is needed and the hostage rule
  // is off.
  return placed(
      addChecked(argv[0], Rules{NeedsEdge, NoHostage, Gate}, [] { return new OrderType(); }));
}

// The adders the planning modes share: the scripts' orders are not marked
// as added by a mode.
template <bool (PlanEditor::*Add)(bool)>
const char* addThroughEditor(int, const char** argv) {
  // The editor's method is a template argument, so each row gets an ordinary function pointer of
  // its own. No Rules are passed from here; the method's own result decides between "1" and "0".
  PlanEditor* editor = matchPlanEditor(argv[0]);
  return placed(editor != nullptr && (editor->*Add)(false));
}

// Without a match, or while getControlAI() is false, this returns "0" before the editor is asked
// and writes nothing to the log.
const char* addSuicideOrder(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || !manager->getControlAI()) return placed(false);
  // The 0 is a filler for argc, which addPlain does not read; argv is passed on because its first
  // entry names the function.
  return addPlain<SuicideOrder>(0, argv);
}

// --- Orders with a number or a flag -------------------------------------------

template <typename OrderType>
const char* addWithFloat(int, const char** argv) {
  // The number is read before the editor is looked up, so a bad argument ends the call with the
  // plan untouched.
  float value = 0.0f;
  if (!readFloatArgument(argv[0], argv[1], value)) return placed(false);
  // The lambda holds a copy of the value and builds the order only if the checks pass.
  return placed(addChecked(argv[0], Rules{}, [value] { return new OrderType(value); }));
}

// Same course as addWithFloat, for orders whose constructor takes an integer. The number reaches
// the constructor unchanged, with no range applied here.
template <typename OrderType>
const char* addWithInt(int, const char** argv) {
  std::int32_t value = 0;
  if (!readIntArgument(argv[0], argv[1], value)) return placed(false);
  return placed(addChecked(argv[0], Rules{}, [value] { return new OrderType(value); }));
}

template <typename OrderType>
const char* addWithFlag(int, const char** argv) {
  // toBool reports no failure, so unlike the number adders this one has no refusal of its own; a
  // "0" can come only from addChecked.
  const bool value = Con::toBool(argv[1]);
  return placed(addChecked(argv[0], Rules{}, [value] { return new OrderType(value); }));
}

// --- Orders at a point ----------------------------------------------------------

template <typename OrderType, bool NoHostage = false>
const char* addAtPoint(int, const char** argv) {
  float x = 0.0f;
  float y = 0.0f;
  // The 1 is the index of x in argv, with y after it; argv[0] is the function's name.
  if (!readPointArguments(argv, 1, x, y)) return placed(false);
  return placed(addChecked(argv[0], Rules{false, NoHostage, nullptr},
                           [x, y] { return new OrderType(x, y); }));
}

// These adders always set the hostage rule and differ only in the gate. addMoveAimOrder passes
// kAllowMoveAim, while addCheckLocationOrder2 leaves the gate null and so names no tutorial
// global.
template <typename OrderType, const char* Gate = nullptr>
const char* addAtPointChecked(int, const char** argv) {
  float x = 0.0f;
  float y = 0.0f;
  if (!readPointArguments(argv, 1, x, y)) return placed(false);
  // The flag follows the point, which takes up argv[1] and argv[2].
  const bool check = Con::toBool(argv[3]);
  return placed(addChecked(argv[0], Rules{false, true, Gate},
                           [x, y, check] { return new OrderType(x, y, check); }));
}

// The point relative to the selected place.
Vec2 fromSelection(PlanEditor& editor, float x, float y) {
  // With the selection at (100, 50) and a click at (130, 90), the result is (30, 40). It depends
  // on the editor's current selection, so the same click gives another vector once the selection
  // moves.
  const Vec2 at = editor.getCurrent().getPosition();
  return Vec2{x - at.x, y - at.y};
}

// Reduces the click to a heading from the selected place, so how far away the click was is not
// kept.
const char* addSimpleAimOrder(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  // The editor is tested here as well as in addChecked because the lambda below dereferences it.
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return placed(false);
  // Capturing by reference is sound because addChecked calls the lambda before it returns. The
  // selection's position is thus read after the checks and before the order is placed.
  return placed(addChecked(argv[0], Rules{}, [&] {
    return new SimpleAimOrder(headingFromVector(fromSelection(*editor, x, y)));
  }));
}

// Unlike addSimpleAimOrder, this hands over both components of the vector at full length: a click
// 30 right of and 40 above the selected place gives 30 and 40, not 0.6 and 0.8. It sets the
// hostage rule but has no gate.
const char* addMoveAimDirectionOrder(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return placed(false);
  return placed(addChecked(argv[0], Rules{false, true, nullptr}, [&] {
    const Vec2 direction = fromSelection(*editor, x, y);
    return new MoveAimDirectionOrder(direction.x, direction.y);
  }));
}

// --- Orders about an enemy --------------------------------------------------------

void postTutorialEvent(int kind, const Player& enemy) {
  // Outside a tutorial there may be no manager, and the event is then dropped. The position sent
  // is the enemy's own, not the point that was clicked.
  if (TutorialManager_c* tutorial = getTutorialManager()) {
    const Vec2 at = enemy.getPosition();
    tutorial->PostEvent(TutorialEvent{kind, at.x, at.y, enemy.getId()});
  }
}

// The enemy near the clicked point, or null (logged).
Player* enemyAt(const char** argv, const char* what) {
  // Two names are in play: argv[0] labels a missing editor or a bad point, and what labels a
  // failed search. They differ only for the prioritise adders.
  PlanEditor* editor = matchPlanEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return nullptr;
  // The caller has to test for null, which stands for a missing editor, a bad point or no enemy at
  // the point.
  Player* enemy = editor->findEnemyAt(x, y);
  if (enemy == nullptr)
    logConsoleRefusal(what, std::string("no enemy found here ") + argv[1] + " " + argv[2]);
  return enemy;
}

// Shared by addIgnoreEnemyOrder and ignoreByPNStage2, which differ only in how they find the
// enemy.
bool ignoreEnemy(const char* function, Player& enemy) {
  // The order is built from the id and not from the unit's address, so it does not hold on to the
  // object.
  const std::int32_t id = enemy.getId();
  const bool added = addChecked(function, Rules{false, false, kAllowIgnore},
                                [id] { return new IgnoreEnemyOrder(id); });
  // The tutorial hears of the order only once it is placed, so a refused click cannot advance a
  // lesson.
  if (added) postTutorialEvent(kIgnoreEventKind, enemy);
  return added;
}

const char* addIgnoreEnemyOrder(int, const char** argv) {
  Player* enemy = enemyAt(argv, argv[0]);
  return placed(enemy != nullptr && ignoreEnemy(argv[0], *enemy));
}

// Finds the enemy by its number within its team instead of by a click.
const char* ignoreByPNStage2(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  std::int32_t number = 0;
  if (manager == nullptr || !readIntArgument(argv[0], argv[1], number)) return placed(false);
  if (WorldState* world = manager->getCurrentWorld()) {
    for (WorldObject* object : world->getUnits()) {
      auto* unit = static_cast<Player*>(object);
      // Numbers are counted per team, so the active team's units must be passed over first;
      // otherwise its own number 2 could be taken for the enemy's number 2.
      if (unit->getTeam() == manager->activeTeam) continue;
      // The first match ends the search, even when the order is then refused; that case returns
      // "0" without the message below. If units of two other teams shared a number, the one
      // earlier in the world's list would be used.
      if (manager->getUnitNumberInTeam(*unit) == number) return placed(ignoreEnemy(argv[0], *unit));
    }
  }
  // Reached when no unit matched and also when there is no current world.
  logConsoleRefusal(argv[0], std::string("no enemy found with pn ") + argv[1]);
  return placed(false);
}

// Follows the same steps as ignoreEnemy, but with default Rules, so no tutorial gate is named, and
// with its own event kind.
const char* addTargetEnemyOrder(int, const char** argv) {
  Player* enemy = enemyAt(argv, argv[0]);
  if (enemy == nullptr) return placed(false);
  const std::int32_t id = enemy->getId();
  const bool added = addChecked(argv[0], Rules{}, [id] { return new TargetEnemyOrder(id); });
  if (added) postTutorialEvent(kTargetEventKind, *enemy);
  return placed(added);
}

// Next is fixed by the row, 0 for addPrioritiseEnemyFirstOrder and 1 for
// addPrioritiseEnemyNextOrder, and goes to the order as it is. Both rows log a failed search under
// the one name given to enemyAt.
template <std::int32_t Next>
const char* addPrioritiseEnemyOrder(int, const char** argv) {
  Player* enemy = enemyAt(argv, "addPrioritiseEnemyOrder");
  if (enemy == nullptr) return placed(false);
  const std::int32_t id = enemy->getId();
  return placed(addChecked(argv[0], Rules{}, [id] { return new PrioritiseEnemyOrder(id, Next); }));
}

// For enemy orders that post no tutorial event. cTargetEnemyHere builds the same TargetEnemyOrder
// as addTargetEnemyOrder, but it requires an edge and leaves the tutorial uninformed.
template <typename OrderType, bool NeedsEdge>
const char* addAboutEnemy(int, const char** argv) {
  Player* enemy = enemyAt(argv, argv[0]);
  if (enemy == nullptr) return placed(false);
  const std::int32_t id = enemy->getId();
  return placed(
      addChecked(argv[0], Rules{NeedsEdge, false, nullptr}, [id] { return new OrderType(id); }));
}

// --- Orders naming a split ----------------------------------------------------------

// The named split must exist.
template <typename OrderType>
const char* addNamingSplit(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  // The rules are tested here and not through addChecked, so that they are settled before the
  // split is looked up.
  if (editor == nullptr || !editor->mayAddOrder(argv[0], Rules{})) return placed(false);
  const StringTableEntry name = StringTable::insert(argv[1]);
  if (manager->findSplitByName(name) == nullptr) {
    logConsoleRefusal(argv[0], std::string("no split named ") + argv[1]);
    return placed(false);
  }
  // placeOrder is called directly because mayAddOrder has already passed above; addChecked would
  // run the checks a second time.
  return placed(editor->placeOrder(new OrderType(name)));
}

// The reactions that name a split take any name: a missing split is looked
// for when the reaction fires.
template <typename OrderType>
const char* addReactionNamingSplit(int, const char** argv) {
  // No lookup happens here, so an unknown name still gives "1" if the editor accepts the order,
  // where cAddSOSOrder would return "0".
  const StringTableEntry name = StringTable::insert(argv[1]);
  return placed(addChecked(argv[0], Rules{}, [name] { return new OrderType(name); }));
}

// Continue (0) and engage (1) name no split; split (2) and investigate (3) do.
template <typename OrderType, std::int32_t Mode>
const char* addWithMode(int argc, const char** argv) {
  // argc counts the function's name too. The continue and engage rows take no argument, so argc is
  // 1 and the name stays null; the split and investigate rows take one, so argv[1] exists.
  const StringTableEntry name = argc > 1 ? StringTable::insert(argv[1]) : nullptr;
  return placed(addChecked(argv[0], Rules{}, [name] { return new OrderType(name, Mode); }));
}

// --- Orders naming a zone ----------------------------------------------------------

// The zone of that name, or null (logged).
Trigger* zoneNamed(const char* function, const char* name) {
  VorskManager* manager = VorskManager::getInstance();
  Trigger* zone =
      manager != nullptr ? manager->findTriggerByName(StringTable::insert(name)) : nullptr;
  // A missing match and an unknown zone both end here and are logged alike.
  if (zone == nullptr) logConsoleRefusal(function, std::string("could not find trigger ") + name);
  return zone;
}

template <typename OrderType>
const char* addNamingZone(int, const char** argv) {
  const Trigger* zone = zoneNamed(argv[0], argv[1]);
  if (zone == nullptr) return placed(false);
  // The name comes from the zone that was found, so the order carries the zone's own table entry
  // and not the script's text.
  const StringTableEntry name = zone->name;
  // The leading true asks for an edge, as the other zone orders below do.
  return placed(
      addChecked(argv[0], Rules{true, false, nullptr}, [name] { return new OrderType(name); }));
}

// The two-argument form of addNamingZone: the zone is resolved the same way, and the flag goes to
// the constructor after the name.
const char* addWaitUntilZoneClearedOrder(int, const char** argv) {
  const Trigger* zone = zoneNamed(argv[0], argv[1]);
  if (zone == nullptr) return placed(false);
  const StringTableEntry name = zone->name;
  const bool waitHere = Con::toBool(argv[2]);
  return placed(addChecked(argv[0], Rules{true, false, nullptr}, [name, waitHere] {
    return new WaitUntilZoneClearedOrder(name, waitHere);
  }));
}

// (x, y, zone, waitHere, mustBeSeen): the unit clicked on is the one
// watched, unless it is a team-mate; then any intruder is.
const char* addTriggerReactionOrder(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return placed(false);
  // The reach is wide, so a click far from any unit can still pick one. A null result is not an
  // error here.
  const Player* watched = editor->findUnitNear(x, y, false, kWatchedUnitDistance, false);
  const Player* selected = editor->getSelectedPlayer();
  // The teams are compared only when both units are known. With nothing selected, the unit that
  // was found stays the watched one, whatever its team.
  if (watched != nullptr && selected != nullptr && watched->getTeam() == selected->getTeam())
    watched = nullptr;
  const Trigger* zone = zoneNamed(argv[0], argv[3]);
  // Unlike the watched unit, the zone is required: an unknown name refuses the order.
  if (zone == nullptr) return placed(false);
  // An id of -1 means that no particular unit is watched. A click that finds enemy 7 gives 7; one
  // that finds a team-mate gives -1.
  const std::int32_t unitId = watched != nullptr ? watched->getId() : -1;
  const StringTableEntry name = zone->name;
  const bool waitHere = Con::toBool(argv[4]);
  const bool mustBeSeen = Con::toBool(argv[5]);
  return placed(addChecked(argv[0], Rules{true, false, nullptr}, [=] {
    return new TriggerReactionOrder(unitId, name, waitHere, mustBeSeen);
  }));
}

// (spawnerId, team, unit type, spawnFlag, minInterval, maxInterval, then a
// flag and a zone name for start, stop and while): a zone name counts only
// with its flag.
const char* addSpawnerOrder(int, const char** argv) {
  std::int32_t spawnerId = 0;
  std::int32_t team = 0;
  float minInterval = 0.0f;
  float maxInterval = 0.0f;
  // Only the four numbers can be refused, and reading stops at the first bad one. The type name
  // and the zone names are not looked up here, so a misspelt one does not make the adder fail.
  if (!readIntArgument(argv[0], argv[1], spawnerId) || !readIntArgument(argv[0], argv[2], team) ||
      !readFloatArgument(argv[0], argv[5], minInterval) ||
      !readFloatArgument(argv[0], argv[6], maxInterval))
    return placed(false);
  const StringTableEntry typeName = StringTable::insert(argv[3]);
  const bool spawnFlag = Con::toBool(argv[4]);
  // Each flag is followed by its name, so the pairs are 7 and 8, 9 and 10, 11 and 12. A false flag
  // gives null even when a name is present: "0" and "gate" yield no zone.
  auto optional = [argv](int flag) {
    return Con::toBool(argv[flag]) ? StringTable::insert(argv[flag + 1]) : nullptr;
  };
  const StringTableEntry start = optional(7);
  const StringTableEntry stop = optional(9);
  const StringTableEntry during = optional(11);
  return placed(addChecked(argv[0], Rules{true, false, nullptr}, [=] {
    // The constructor takes the type name before the team, while scripts pass the team first.
    return new SpawnerOrder(spawnerId, typeName, team, spawnFlag, minInterval, maxInterval, start,
                            stop, during);
  }));
}

// --- Orders with their own checks --------------------------------------------------

// (group, counts, waits): only on the selected unit's base plan, once per
// group ahead of the unit, and not for a group the next turn already has.
const char* addTAWOrder(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  std::int32_t group = 0;
  if (editor == nullptr || !readIntArgument(argv[0], argv[1], group)) return placed(false);
  const bool counts = Con::toBool(argv[2]);
  const bool waits = Con::toBool(argv[3]);
  // Tested before the checks below, so an edit the editor forbids returns "0" without calling any
  // of the script's error functions.
  if (!editor->mayAddOrder(argv[0], Rules{})) return placed(false);
  Player* unit = editor->getSelectedPlayer();
  Plan* plan = editor->getSelection().plan;
  // The selection may lie in a plan other than the unit's first one, and such an order is refused.
  // Each refusal from here to the snapshot check calls a script function of its own, so the
  // scripts can tell the reasons apart.
  if (unit == nullptr || plan != unit->getFirstPlan()) {
    Con::executef("tawNotBaseError");
    return placed(false);
  }
  qvl::Vector_c<Order*> ahead;
  // The search starts from the unit's progress through the plan, so an order for the same group
  // that the unit has already passed does not block a new one.
  plan->collectOrdersOfType(TAWOrder::kTypeCode, ahead, true, unit->getFirstPlanProgress(), false,
                            false, nullptr);
  for (Order* order : ahead) {
    if (static_cast<const TAWOrder*>(order)->group == group) {
      Con::executef("tawExistingError");
      return placed(false);
    }
  }
  // At start time 0 the snapshots are not consulted at all.
  if (manager->turnStartTime > 0.0f) {
    for (const WorldSnapshot& snapshot : manager->getSnapshots()) {
      // Looks for the first snapshot after the turn's start that has a world. With the start at 5,
      // snapshots at 0 and 5 are skipped and one at 5.1 is used.
      if (snapshot.time <= manager->turnStartTime || snapshot.world == nullptr) continue;
      const int team = unit->getTeam();
      // The team becomes an index into zoneUseCounts below, so a value outside 0 to 2 must not get
      // that far; such a unit passes without this check.
      if (team >= 0 && team <= 2) {
        for (const auto& use : snapshot.world->zoneUseCounts[static_cast<std::size_t>(team)]) {
          if (use.group != group) continue;
          Con::executef("tawPPError");
          return placed(false);
        }
      }
      // One later snapshot is enough; those after it are not examined.
      break;
    }
  }
  if (!editor->placeOrder(new TAWOrder(group, counts, waits))) return placed(false);
  // The current world's zone uses and timed events are rebuilt after the order is in the plan,
  // since a rebuild before that could not take it into account. A refused order returns above and
  // leaves them alone.
  if (WorldState* world = manager->getCurrentWorld()) world->rebuildZoneUsesAndTimedEvents();
  return placed(true);
}

// (x, y): a panel near the point gets a waypoint at the point and a hack
// order there. True whenever a panel is near, also when the waypoint or the
// order is refused: the click was on a panel.
const char* tryHackPanelHere(int, const char** argv) {
  PlanEditor* editor = matchPlanEditor(argv[0]);
  VorskManager* manager = VorskManager::getInstance();
  float x = 0.0f;
  float y = 0.0f;
  // The rules are tested once, before the search, so while orders are forbidden the result is "0"
  // even for a click on a panel.
  if (editor == nullptr || !readPointArguments(argv, 1, x, y) ||
      !editor->mayAddOrder(argv[0], Rules{}))
    return placed(false);
  WorldState* world = manager->getCurrentWorld();
  if (world == nullptr) return placed(false);
  // Takes the first panel in the world's list that is close enough, which need not be the nearest.
  for (const WorldObject* object : world->getObjects()) {
    if (object->getType() != kPanelType) continue;
    const Vec2 at = object->getPosition();
    const float dx = at.x - x;
    const float dy = at.y - y;
    // Squared lengths save a square root. The limit itself counts as too far: offsets of 24 and 32
    // give 576 + 1024 = 1600, equal to 40 x 40, and the panel is skipped.
    if (dx * dx + dy * dy >= kPanelPickDistance * kPanelPickDistance) continue;
    Plan* plan = editor->getSelection().plan;
    // The order of the tests matters: the plan is read only after the waypoint was added, and
    // Back() needs a list that is not empty.
    if (editor->addWaypointHere(x, y, 0) && !plan->edges.IsEmpty()) {
      // The hack order stands at the new waypoint.
      PlanEdge* last = plan->edges.Back();
      // placeOrder puts an order at the selection, so the selection must move to the new waypoint
      // first; otherwise the hack order would land at the place selected before the click.
      editor->selectWaypoint(&last->getStartWaypoint(), plan, last);
      editor->placeOrder(new HackPanelOrder());
    }
    // Ends the search at this panel whether or not the block above placed anything.
    return placed(true);
  }
  return placed(false);
}

// (x, y): an indirect-fire order at the point for a unit that can fire
// indirectly. True whenever the selected unit can, also when the edit is
// refused: the click was taken as a shot.
const char* tryAddIndirectFireOrder(int, const char** argv) {
  // The "0" results mean that the click was not a shot: no editor, a bad point, no selected unit,
  // or a unit without the ability. A script can then try another meaning for the click.
  PlanEditor* editor = matchPlanEditor(argv[0]);
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr || !readPointArguments(argv, 1, x, y)) return placed(false);
  const Player* unit = editor->getSelectedPlayer();
  // The tests run from left to right, so the unit and its data are known to exist before the
  // ability is read.
  if (unit == nullptr || unit->getPlayerData() == nullptr ||
      !unit->getPlayerData()->canIndirectFire)
    return placed(false);
  // The result is dropped on purpose, as the return value tells about the unit and not about the
  // edit. The gate is the one addMoveAimOrder uses.
  addChecked(argv[0], Rules{false, false, kAllowMoveAim},
             [x, y] { return new IndirectFireOrder(x, y); });
  return placed(true);
}

// Each row gives the script name, the number of arguments, the usage text and the function. Apart
// from addWithMode, the adders index argv without looking at argc, so the number must cover the
// highest index read: addSpawnerOrder reads up to argv[12] and is listed with 12. Rows that share
// a template differ only in its arguments, so a wrong flag there changes the rules without any
// compile error.
const ConsoleRow kOrderAdderRows[] = {
    {"addActionOrder", 0, "()", &addPlain<ActionOrder>},
    {"addCancelSideStatusOrder", 0, "()", &addPlain<CancelSideStatusOrder>},
    {"addSuicideOrder", 0, "()", &addSuicideOrder},
    {"addSimpleAimOrder", 2, "(x, y)", &addSimpleAimOrder},
    {"addCheckLocationOrder", 2, "(x, y)", &addAtPoint<CheckLocationOrder, true>},
    {"addCheckLocationOrder2", 3, "(x, y, check)", &addAtPointChecked<CheckLocationOrder2>},
    {"addMoveAimOrder", 3, "(x, y, check)", &addAtPointChecked<MoveAimOrder, kAllowMoveAim>},
    {"addFocusAimOrder", 2, "(x, y)", &addAtPoint<FocusAimOrder>},
    {"addMoveAimDirectionOrder", 2, "(x, y)", &addMoveAimDirectionOrder},
    {"addCancelMoveAimOrder", 0, "()", &addThroughEditor<&PlanEditor::addCancelMoveAimOrder>},
    {"addDuckOrder", 0, "()", &addThroughEditor<&PlanEditor::addDuckOrder>},
    {"addProneOrder", 0, "()", &addPlain<ProneOrder>},
    {"addStandOrder", 0, "()", &addThroughEditor<&PlanEditor::addStandOrder>},
    {"addAccuracyOrder", 1, "(accuracy)", &addWithFloat<AccuracyOrder>},
    {"addSetSpeed", 1, "(speed)", &addWithFloat<SetSpeedOrder>},
    {"addAnimateOrder", 1, "(kind)", &addWithInt<AnimateOrder>},
    {"addEOSOrder", 0, "()", &addThroughEditor<&PlanEditor::addEOSOrder>},
    {"addCOSOrder", 0, "()", &addThroughEditor<&PlanEditor::addCOSOrder>},
    {"addIgnoreEnemyOrder", 2, "(x, y)", &addIgnoreEnemyOrder},
    {"ignoreByPNStage2", 1, "(number)", &ignoreByPNStage2},
    {"addTargetEnemyOrder", 2, "(x, y)", &addTargetEnemyOrder},
    {"addPrioritiseEnemyFirstOrder", 2, "(x, y)", &addPrioritiseEnemyOrder<0>},
    {"addPrioritiseEnemyNextOrder", 2, "(x, y)", &addPrioritiseEnemyOrder<1>},
    {"addUnprioritiseEnemyOrder", 2, "(x, y)", &addAboutEnemy<UnprioritiseEnemyOrder, false>},
    {"addClearPriorityListsOrder", 0, "()", &addPlain<ClearPriorityListsOrder>},
    {"cAddSOSOrder", 1, "(split)", &addNamingSplit<SOSOrder>},
    {"addReturnToPreviousSplitOrder", 0, "()", &addPlain<ReturnToPreviousSplitOrder>},
    {"addReturnToStartOrder", 0, "()", &addPlain<ReturnToStartOrder>},
    {"addSetPESOrder", 1, "(split)", &addNamingSplit<PESOrder>},
    {"addOnHearContinueOrder", 0, "()", &addPlain<OnHearContinueOrder>},
    {"addOnHearEngageOrder", 0, "()", &addPlain<OnHearEngageOrder>},
    {"addOnHearLookOrder", 0, "()", &addPlain<OnHearLookOrder>},
    {"addOnHearSplitOrder", 1, "(split)", &addReactionNamingSplit<OnHearSplitOrder>},
    {"addOnHearSplitInvestigateOrder", 1, "(split)",
     &addReactionNamingSplit<OnHearSplitInvestigateOrder>},
    {"addOnLoseContinueOrder", 0, "()", &addWithMode<OnLoseOrder, 0>},
    {"addOnLoseEngageOrder", 0, "()", &addWithMode<OnLoseOrder, 1>},
    {"addOnLoseSplitOrder", 1, "(split)", &addWithMode<OnLoseOrder, 2>},
    {"addOnLoseSplitInvestigateOrder", 1, "(split)", &addWithMode<OnLoseOrder, 3>},
    {"addOutOfRangeContinueOrder", 0, "()", &addWithMode<OutOfRangeOrder, 0>},
    {"addOutOfRangeEngageOrder", 0, "()", &addWithMode<OutOfRangeOrder, 1>},
    {"addOutOfRangeSplitOrder", 1, "(split)", &addWithMode<OutOfRangeOrder, 2>},
    {"addOutOfRangeSplitInvestigateOrder", 1, "(split)", &addWithMode<OutOfRangeOrder, 3>},
    {"addMakeAwareOrder", 1, "(flag)", &addWithFlag<MakeAwareOrder>},
    {"addTAWOrder", 3, "(group, counts, waits)", &addTAWOrder},
    {"addSetMaxTargetDistanceOrder", 1, "(distance)", &addWithFloat<SetMaxTargetDistanceOrder>},
    {"addSetWalkingOrder", 1, "(flag)", &addWithFlag<SetWalkingOrder>},
    {"cAttackEnemyHere", 2, "(x, y)", &addAboutEnemy<AttackEnemyOrder, true>},
    {"cTargetEnemyHere", 2, "(x, y)", &addAboutEnemy<TargetEnemyOrder, true>},
    {"addTriggerReactionOrder", 5, "(x, y, zone, waitHere, mustBeSeen)", &addTriggerReactionOrder},
    {"addSeenEnemyReactionOrder", 1, "(waitHere)", &addWithFlag<SeenEnemyReactionOrder>},
    {"addSpawnerOrder", 12,
     "(spawnerId, team, unitType, spawnFlag, minInterval, maxInterval, hasStart, start, hasStop, "
     "stop, hasWhile, while)",
     &addSpawnerOrder},
    {"AddSplitOrder", 1, "(split)", &addNamingSplit<SplitOrder>},
    {"AddRandomDecisionOrder", 1, "(probability)", &addWithFloat<RandomDecisionOrder>},
    {"AddHackPanelOrder", 0, "()", &addPlain<HackPanelOrder>},
    {"tryHackPanelHere", 2, "(x, y)", &tryHackPanelHere},
    {"tryAddIndirectFireOrder", 2, "(x, y)", &tryAddIndirectFireOrder},
    {"addDetonateOrder", 0, "()", &addPlain<DetonateOrder>},
    {"addCannotSelectOrder", 1, "(value)", &addWithInt<CannotSelectOrder>},
    {"addWaitUntilZoneClearedOrder", 2, "(zone, waitHere)", &addWaitUntilZoneClearedOrder},
    {"addIgnoreZoneOrder", 1, "(zone)", &addNamingZone<IgnoreZoneOrder>},
    {"addTargetZoneOrder", 1, "(zone)", &addNamingZone<TargetZoneOrder>},
    {"addClearIgnoreZonesOrder", 0, "()",
     &addPlain<ClearIgnoreZonesOrder, false, true, kAllowClearIgnore>},
    {"addNormalFOVOrder", 0, "()", &addPlain<NormalFOVOrder>},
    {"addFOV180Order", 0, "()", &addPlain<FOV180Order>},
    {"addFOV270Order", 0, "()", &addPlain<FOV270Order>},
    {"addFOV360Order", 0, "()", &addPlain<FOV360Order>},
    {"addWaitUntilSeeEnemyOrder", 0, "()", &addPlain<WaitUntilSeeEnemyOrder>},
    {"addDeactivateOrder", 0, "()", &addPlain<DeactivateOrder>},
    {"addReactivateOrder", 0, "()", &addPlain<ReactivateOrder>},
};

}  // namespace

CONSOLE_FILE_STEP(orderAdderRowsStep, registerConsoleRows(kOrderAdderRows));
