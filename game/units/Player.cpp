/*
 * Builds a unit from its player data and an attribute string, then keeps its plan stack, stance,
 * view and target lists consistent. The bottom plan is the base; split and order plans are pushed
 * over it, and popping one can resume the edge below. Plans popped or replaced go through
 * retirePlan instead of being released directly. Many methods read the match manager, which may be
 * absent, and then fall back to time 0 or a plain negative answer. Copying a unit runs through
 * describeFields, which sorts the fields into those carried over and those left alone.
 */
#include "game/encounter/WorldLookups.h"
#include "game/units/Player.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/string/StringFunctions.h"
#include "game/campaign/CharacterNames.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderReaction.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/RecordCounters.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/PlayerData.h"
#include "game/units/PlayerFields.h"

IMPLEMENT_WORLD_OBJECT_CLASS(Player, WorldObject)

namespace {

constexpr float kPi = 3.14159265358979323846f;
// A 2-D vector shorter than this counts as zero.
constexpr float kZeroLength = 0.0001f;
// The first stance term of the speed: world units per tick from per second.
constexpr float kTickFraction = 0.03125f;

// The attribute string's tokens: split at '*', empty tokens counted; the
// empty text has none and a trailing '*' adds none.
struct Tokens {
  explicit Tokens(const char* text) {
    if (text == nullptr || *text == '\0') return;
    const char* start = text;
    for (const char* c = text;; ++c) {
      if (*c == '*' || *c == '\0') {
        // "a*" ends here with one token, because the end follows a separator directly. "a**b"
        // gives "a", "" and "b", and a lone "*" gives one empty token.
        if (*c == '\0' && c == start && count > 0) break;
        parts.push_back(std::string(start, c));
        ++count;
        if (*c == '\0') break;
        start = c + 1;
      }
    }
  }
  // The pointer lives only as long as this object, and the index is not checked, so callers
  // compare with count first.
  const char* at(int index) const { return parts[static_cast<std::size_t>(index)].c_str(); }
  int count = 0;
  std::vector<std::string> parts;
};

// A whole token read as a finite number; false (value untouched) for any
// other text, so a malformed token keeps the default it would replace.
bool parseNumber(const char* text, float& value) {
  char* end = nullptr;
  const float parsed = std::strtof(text, &end);
  // Rejects empty text, trailing characters as in "12x", and "inf", "nan" or a value that
  // overflows to infinity.
  if (end == text || *end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// "true" in any case, or a number that is not 0.
bool tokenIsTrue(const char* text) {
  float number = 0.0f;
  return qvl::stringCompareNoCase(text, "true") == 0 ||
         (parseNumber(text, number) && number != 0.0f);
}

// Walks backwards so that erasing an entry does not make the loop skip the one that slides into
// its place. Duplicates all go.
template <typename T>
void removeAll(qvl::Vector_c<T>& list, T value) {
  for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
    if (list[i] == value) list.Erase(list.begin() + i);
  }
}

template <typename T>
bool contains(const qvl::Vector_c<T>& list, T value) {
  for (const T& entry : list) {
    if (entry == value) return true;
  }
  return false;
}

VorskManager* manager() {
  return VorskManager::getInstance();
}

// A plan whose stack slot has gone: the match keeps it until it is safe to
// delete, or it is released at once without a match.
void retirePlan(Plan* plan) {
  if (VorskManager* match = manager()) {
    match->retirePlan(plan);
  } else {
    plan->release();
  }
}

// The view-cone configuration group and defaults of a weapon class.
struct ViewconeLengths {
  const char* group;
  float distance;
  float fadeDistance;
};

// Classes without a case of their own, among them 2 and the -1 of unarmed units, use the machine
// gun's group.
ViewconeLengths viewconeLengths(std::int32_t weaponClass) {
  switch (weaponClass) {
    case 3:
      return {"Game/Units/Shotgun", 270.0f, 50.0f};
    case 4:
      return {"Game/Units/Sniper", 1500.0f, 200.0f};
    case 5:
      return {"Game/Units/Rocket", 1500.0f, 200.0f};
    case 6:
      return {"Game/Units/Grenade", 525.0f, 100.0f};
    default:
      return {"Game/Units/Machinegun", 1150.0f, 50.0f};
  }
}

}  // namespace

// The order matters: the weapon class is derived from the player data, and it may raise the
// maxTargetDistance set just before it. The attribute string comes after both so that its values
// win.
Player::Player(PlayerData* data, const char* attributes) : m_refs(this) {
  m_type = kTypeUnit;
  m_id = -1;
  makeSerialIds();
  setPlayerData(data);
  // Tested on the member, not the argument, because setPlayerData may have picked a default for a
  // null argument.
  if (playerData != nullptr) {
    friendlyAI = playerData->friendlyAI ? 1 : 0;
    maxTargetDistance = playerData->maxRange;
  }
  setWeaponClass();
  m_box = RectF{m_position.x - kBoxSize * 0.5f, m_position.y - kBoxSize * 0.5f, kBoxSize, kBoxSize};
  applyAttributeString(attributes);
  // Set last, since a ducking flag in the attribute string calls setStance, which sets this to 0.
  timeSinceStanceChange = 1000;
}

Player::~Player() {
  m_refs.Clear();
  if (PlanEditor* editor = VorskManager::getPlanEditor()) {
    // The editor must not keep pointing at a unit that is going away; the rest of its selection
    // stays.
    if (editor->getSelection().unit == this) {
      PlanEditor::Selection selection = editor->getSelection();
      selection.unit = nullptr;
      editor->select(selection);
    }
  }
  plans.releaseAll();
  for (OrderReaction* reaction : reactions) delete reaction;
}

void Player::makeSerialIds() {
  for (SerialId& serial : serialIds) serial = SerialId{takePlanId(), 0.0f};
}

namespace {

// Copies each field that the description names as simulated or copied.
class FieldCopy {
 public:
  FieldCopy(Player& destination, const Player& source)
      : m_destination(destination), m_source(source) {}

  // describeFields passes member pointers to these methods. Simulated and copied fields are
  // treated alike here; the distinction matters to other visitors of the same description.
  template <class Owner, class T>
  void simulated(T Owner::*field) {
    copyField(m_destination.*field, m_source.*field);
  }
  template <class Owner, class T>
  void copied(T Owner::*field) {
    copyField(m_destination.*field, m_source.*field);
  }
  // Fields of this kind keep the destination's own value.
  template <class Owner, class T>
  void perObject(T Owner::* /*field*/) {}

 private:
  // Plain assignment, for types without an overload below. The overloads win for plans and
  // reactions, whose pointers would otherwise be shared without a reference or deleted twice.
  template <class T>
  static void copyField(T& destination, const T& source) {
    destination = source;
  }
  // The plans are shared, one more reference each, with fresh progress records.
  static void copyField(PlanList& destination, const PlanList& source) {
    destination.copyFrom(source);
  }
  // The unit owns its reactions: the copy owns clones.
  static void copyField(qvl::Vector_c<OrderReaction*>& destination,
                        const qvl::Vector_c<OrderReaction*>& source) {
    // The old reactions are deleted before the list is emptied, because the list holds bare
    // pointers.
    for (OrderReaction* reaction : destination) delete reaction;
    destination.RemoveAll();
    for (const OrderReaction* reaction : source) destination.PushBack(reaction->clone());
  }

  Player& m_destination;
  const Player& m_source;
};

}  // namespace

void Player::copyStateFrom(const Player& other) {
  // Copying a unit onto itself would delete its reactions before they could be cloned.
  if (this == &other) return;
  FieldCopy copy(*this, other);
  describeFields(copy);

  // A snapshot unit has no model and fresh serials (the low bytes kept).
  for (SerialId& serial : serialIds) {
    serial.id = takePlanId() | (serial.id & 0xFF);
  }
  m_fade = 1.0f;
  // Runs after the fields are copied, since the icons are derived from the copied stance, reaction
  // and aim mode.
  refreshIconFlags();
  modelShown = 1;
  // Whether the target was taken from a shot and whether the first plan's
  // step stopped are simulated and hashed: the copy keeps them as they are,
  // or a seek that starts from a snapshot would play on unlike the world the
  // snapshot was taken from.
  const float now = manager() != nullptr ? manager()->playbackTime : 0.0f;
  // A unit dead for more than 1000 ms at the playback time is not shown: with deathTime 4000 it
  // disappears after 5000. Without a match the time counts as 0.
  if (alive == 0 && now > deathTime + 1000.0f) modelShown = 0;
}

// The order and widths must match readHeader, which expects the heading from version 8 on.
bool Player::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(m_id));
  writer.WriteU32(static_cast<std::uint32_t>(m_team));
  writer.WriteFloat(m_heading);
  return writer.IsOk();
}

bool Player::readHeader(qvl::BinaryReader_c& reader, std::int32_t version) {
  m_id = static_cast<std::int32_t>(reader.ReadU32());
  m_team = static_cast<std::int32_t>(reader.ReadU32());
  // Older data has no heading here, so nothing is read and the present heading stays; reading it
  // anyway would shift everything that follows.
  if (version > 7) m_heading = reader.ReadFloat();
  if (m_team == 2) coopLocked = 0;
  return reader.IsOk();
}

// --- Plan stack --------------------------------------------------------------

void Player::setBasePlan(Plan* plan) {
  if (plan == nullptr) return;
  // The stack takes over the caller's reference in both branches. Replacing also restarts the
  // progress record, while plans above the base stay where they are.
  if (plans.isEmpty()) {
    plans.push(plan, m_id);
  } else {
    Plan* replaced = plans.replaceAt(0, plan, m_id);
    // When the same plan is set again the slot still holds it, so it must not be retired.
    if (replaced != plan) retirePlan(replaced);
  }
  plan->ownerUnitId = m_id;
  VorskManager* match = manager();
  if (match == nullptr || plan->edges.IsEmpty() || revealedOnHide == 0) return;
  const Trigger* zone = match->getGameZone();
  if (zone == nullptr) return;
  const Waypoint& first = plan->edges[0]->getStartWaypoint();
  // A hidden unit appears once its plan starts strictly inside the game zone; a start on the
  // border leaves it hidden. Units with revealedOnHide 0 have already returned above.
  if (zone->rect.containsStrictly(first.x, first.y)) hidden = 0;
}

// Takes over the caller's reference, so a caller that wants to keep the plan must add one first,
// as replaceTopPlan does.
void Player::pushPlan(Plan* plan) {
  if (plan == nullptr) return;
  PlanProgress& progress = plans.push(plan, m_id);
  // Only a unit of the match's current world is moved to the plan's start.
  if (progress.getUnit() == this) plan->start(progress);
}

// The base plan cannot be popped: with fewer than two plans the call does nothing. With resume
// false the plan below is left unstarted, for a caller that pushes another one at once.
void Player::popPlan(bool resume) {
  if (plans.count() < 2) return;
  Plan* top = getCurrentPlan();
  if (PlanEditor* editor = VorskManager::getPlanEditor()) {
    // The selection falls back to the base plan before the top plan is retired, so the editor is
    // not left holding it.
    if (editor->getSelection().plan == top) {
      PlanEditor::Selection selection = editor->getSelection();
      selection.plan = plans.planAt(0);
      editor->select(selection);
    }
  }
  retirePlan(plans.pop());
  moving = 0;
  turning = 0;
  if (!resume) return;
  PlanProgress* below = getCurrentPlanProgress();
  Plan* plan = getCurrentPlan();
  // Resume only an edge the plan below was really in the middle of; edgeIndex may lie outside the
  // edges, and a stopped step stays stopped.
  if (below->stepStopped == 0 && below->edgeIndex >= 0 && below->edgeIndex < plan->edges.Count()) {
    plan->edges[below->edgeIndex]->onResume(*below);
  }
}

void Player::replaceTopPlan(Plan* plan) {
  if (plan == nullptr) {
    popPlan(true);
    return;
  }
  // The stack needs a reference of its own, taken before the pop so that the plan survives even
  // when it is itself the top plan being popped.
  plan->addReference();
  popPlan(false);
  pushPlan(plan);
}

// Works on a copy, so the split plan can be used again and is not changed by the flags or by moved
// waypoints. The flags are set before the push because pushPlan may start the plan.
Plan* Player::pushSplitCopy(Plan* split, std::uint8_t onLose, std::uint8_t onHear,
                            std::uint8_t outOfRange) {
  if (split == nullptr) return nullptr;
  Plan* copy = new Plan;
  split->copyInto(*copy);
  copy->onLose = onLose;
  copy->onHear = onHear;
  copy->outOfRange = outOfRange;
  pushPlan(copy);
  // With no edge to step through, the plan counts as finished from the beginning.
  if (copy->edges.IsEmpty()) getCurrentPlanProgress()->finished = 1;
  return copy;
}

// The plan needs at least two edges; both callers check the count before they come here.
void Player::moveFirstWaypointHere(Plan& plan) const {
  Waypoint here;
  here.setPosition(m_position.x, m_position.y, Waypoint::kNormal);
  plan.edges[0]->setStartWaypoint(here);
  plan.edges[1]->setStartWaypoint(here);
}

void Player::pushSplitPlan(Plan* split, std::uint8_t onLose, std::uint8_t onHear,
                           std::uint8_t outOfRange) {
  Plan* copy = pushSplitCopy(split, onLose, onHear, outOfRange);
  if (copy != nullptr && copy->edges.Count() > 1) moveFirstWaypointHere(*copy);
}

// The target point needs three edges. A shorter copy is still pushed, but neither its start nor
// its end is moved.
void Player::pushSplitPlanTo(Plan* split, float x, float y, std::uint8_t onLose,
                             std::uint8_t onHear, std::uint8_t outOfRange) {
  Plan* copy = pushSplitCopy(split, onLose, onHear, outOfRange);
  if (copy == nullptr || copy->edges.Count() <= 2) return;
  moveFirstWaypointHere(*copy);
  Waypoint end;
  end.setPosition(x, y, Waypoint::kNormal);
  // Edge 1 ends and edge 2 starts at the same point, so both are set to keep the route joined.
  copy->edges[1]->setEndWaypoint(end);
  copy->edges[2]->setStartWaypoint(end);
}

// Builds a plan of a single waypoint edge at the unit's present position, with all the orders in
// one stack that has no waiting time. The orders are cloned, so the list remains the caller's.
void Player::pushOrderPlan(const OrderList& orders) {
  Plan* plan = new Plan;
  WaypointEdge* edge = new WaypointEdge;
  edge->waypoint.setPosition(m_position.x, m_position.y, Waypoint::kNormal);
  OrderStack* stack = new OrderStack;
  stack->waitTime = 0.0f;
  for (const Order* order : orders) stack->push(order->clone());
  edge->stacks.PushBack(stack);
  edge->placeStackOrders(*stack);
  plan->edges.PushBack(edge);
  // A plan of the unit's own making that gives way to the one below when done.
  plan->isSplit = 1;
  plan->returnWhenDone = 1;
  pushPlan(plan);
}

Plan* Player::getFirstPlan() const {
  return plans.isEmpty() ? nullptr : plans.planAt(0);
}

PlanProgress* Player::getFirstPlanProgress() const {
  return plans.isEmpty() ? nullptr : plans.progressAt(0);
}

PlanProgress* Player::findPlanProgress(const Plan* plan) const {
  const std::int32_t index = plans.indexOf(plan);
  return index < 0 ? nullptr : plans.progressAt(index);
}

// The stack must not be empty; unlike getFirstPlan, this has no null answer for an empty one.
Plan* Player::getCurrentPlan() const {
  return plans.planAt(plans.count() - 1);
}

PlanProgress* Player::getCurrentPlanProgress() const {
  return plans.progressAt(plans.count() - 1);
}

// The base plan alone is not a split plan, so a result needs at least two plans.
Plan* Player::getSplitPlan() const {
  return plans.count() >= 2 ? getCurrentPlan() : nullptr;
}

// --- Aim, stance, view ---------------------------------------------------------

bool Player::setAim(std::int32_t mode, float x, float y, bool check) {
  aimMode = mode;
  aimX = x;
  aimY = y;
  aimStartTime = manager() != nullptr ? manager()->playbackTime : 0.0f;
  aimBlocked = 0;
  aimChecked = check ? 1 : 0;
  return aimBlocked != 0;
}

// Each real change adds the player data's changeStanceTTA to the time still needed to aim: 200
// with a value of 150 becomes 350. Quick changes add up, while asking for the present stance costs
// nothing.
void Player::setStance(std::int32_t newStance) {
  if (newStance == stance) return;
  stance = newStance;
  const float raised =
      timeToAim + static_cast<float>(playerData != nullptr ? playerData->changeStanceTTA : 0);
  // A negative changeStanceTTA never shortens the aiming time.
  if (raised > timeToAim) timeToAim = raised;
  timeSinceStanceChange = 0;
}

void Player::setFOV(float degrees) {
  fovAngle = degrees;
  const float half = std::cos(degrees * 0.5f * kPi / 180.0f);
  // The squared cosine of half the angle: 0.5 for 90 degrees. 270 degrees also gives 0.5, since
  // squaring drops the sign, so this value alone does not tell the two apart.
  fovCosSq = half * half;
  const float normal = playerData != nullptr ? playerData->visAngle : 0.0f;
  // A view no wider than the unit's normal one is free. With a normal angle of 90, 120 degrees
  // costs 150 and 0.4, 200 degrees costs 400 and 1.3, and 300 degrees costs 800 and 2.0.
  if (degrees <= normal) {
    fovAimPenalty = 0.0f;
    fovSpeedPenalty = 0.0f;
  } else if (degrees <= 180.0f) {
    fovAimPenalty = 150.0f;
    fovSpeedPenalty = 0.4f;
  } else if (degrees <= 270.0f) {
    fovAimPenalty = 400.0f;
    fovSpeedPenalty = 1.3f;
  } else {
    fovAimPenalty = 800.0f;
    fovSpeedPenalty = 2.0f;
  }
}

// Null means the first entry of the match's list; when there is none either, the unit keeps what
// it had. Setting data also restores full health and the normal view angle.
void Player::setPlayerData(PlayerData* data) {
  if (data == nullptr) {
    VorskManager* match = manager();
    if (match != nullptr && !match->getPlayerDataList().empty()) {
      data = match->getPlayerDataList().front();
    }
  }
  if (data == nullptr) return;
  playerData = data;
  health = data->health;
  fovAngle = data->visAngle;
  const float half = std::cos(fovAngle * 0.5f * kPi / 180.0f);
  fovCosSq = half * half;
  // A run speed of 64 becomes 2 per tick.
  runSpeedPerTick = data->standRunSpeed * kTickFraction;
}

// An iconOverload of 0, 1 or 2 decides both classes without looking at the weapon; a negative one
// leaves it to the weapon name, compared without case. A value above 2 changes neither class.
void Player::setWeaponClass() {
  if (playerData != nullptr) {
    const std::int32_t overload = playerData->iconOverload;
    const char* weapon = playerData->weaponType != nullptr ? playerData->weaponType : "";
    if (overload == 0) {
      unitClass = 6;
      weaponClass = -1;
    } else if (overload == 1) {
      unitClass = 8;
      weaponClass = 5;
    } else if (overload == 2) {
      unitClass = 9;
      weaponClass = 3;
    } else if (overload < 0) {
      if (qvl::stringCompareNoCase(weapon, "sniper") == 0) {
        unitClass = 3;
        weaponClass = 4;
      } else if (qvl::stringCompareNoCase(weapon, "ShotGun") == 0) {
        unitClass = 1;
        weaponClass = 3;
      } else if (qvl::stringCompareNoCase(weapon, "rocket") == 0) {
        unitClass = 5;
        weaponClass = 5;
      } else if (qvl::stringCompareNoCase(weapon, "grenade") == 0) {
        unitClass = 4;
        // Tested after the named weapons, so a hostage who carries one of those gets that weapon's
        // class.
        weaponClass = 6;
      } else if (playerData->isHostage || qvl::stringCompareNoCase(weapon, "empty") == 0) {
        unitClass = 7;
        weaponClass = -1;
      } else {
        unitClass = 2;
        weaponClass = 2;
      }
    }
  }
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    // Must follow the class choice above, since the class selects the configuration group and the
    // defaults.
    const ViewconeLengths lengths = viewconeLengths(weaponClass);
    viewconeDistance =
        config->GetFloat("ViewconeDistance", lengths.group, lengths.distance, true, true);
    viewconeFadeDistance =
        config->GetFloat("ViewconeFadeDistance", lengths.group, lengths.fadeDistance, true, true);
  }
  const TutorialManager_c* tutorial = getTutorialManager();
  if (weaponClass == 3 && tutorial != nullptr && tutorial->IsInTutorial() && m_team == 1 &&
      playerData != nullptr) {
    // Computed from maxRange, not from the present distance, so repeated calls do not add up: 300
    // gives 350 each time.
    maxTargetDistance = playerData->maxRange + 50.0f;
  }
}

// Reads tokens by position and stops at the first one missing, so later settings keep their
// defaults. In "name*1.5*Protect*guard*x*true*tag" the heading is 1.5 and "guard" the AI target;
// that extra token makes k 4, so "x" is skipped, "true" makes the unit duck and "tag" is the name
// tag. With "Kill" there is no target token and all that follows moves one place forward.
void Player::applyAttributeString(const char* text) {
  attributeString = StringTable::insert(text != nullptr ? text : "");
  const Tokens tokens(text);
  const int n = tokens.count;
  if (n <= 0) return;
  secondName = StringTable::insert(tokens.at(0));
  if (n <= 1) return;
  parseNumber(tokens.at(1), m_heading);
  if (n <= 2) return;
  const char* option = tokens.at(2);
  int k = 3;
  if (qvl::stringCompareNoCase(option, "Kill") == 0) {
    aiStance = 0;
  } else if (qvl::stringCompareNoCase(option, "Aggressive") == 0) {
    aiStance = 3;
  } else if (qvl::stringCompareNoCase(option, "Protect") == 0 ||
             qvl::stringCompareNoCase(option, "Penetrate") == 0) {
    aiStance = qvl::stringCompareNoCase(option, "Protect") == 0 ? 3 : 1;
    // The stance is already set here, even when the target name is missing.
    if (n <= 3) return;
    aiTargetName = StringTable::insert(tokens.at(3));
    k = 4;
  } else if (qvl::stringCompareNoCase(option, "sideUnit") == 0) {
    sideUnit = 1;
    inactive = 1;
  } else if (qvl::stringCompareNoCase(option, "sideUnitShowPlanDuringPlanning") == 0) {
    // The only side option that leaves inactive alone; isOutOfPlay still counts the unit out
    // through sideUnit.
    sideUnit = 1;
    sideShowPlan = 1;
  } else if (qvl::stringCompareNoCase(option, "sideUnitHidden") == 0) {
    sideUnit = 1;
    inactive = 1;
    // Keeps setBasePlan from revealing the unit when its plan starts inside the game zone.
    revealedOnHide = 0;
  } else if (qvl::stringCompareNoCase(option, "sideUnitUntargetable") == 0) {
    sideUnit = 1;
    untargetable = 1;
    inactive = 1;
  } else if (qvl::stringCompareNoCase(option, "sideUnitUntargetableByUnsideUnits") == 0) {
    sideUnit = 1;
    untargetableByUnsideUnits = 1;
    inactive = 1;
  } else if (qvl::stringCompareNoCase(option, "sideUnitInvincible") == 0) {
    sideUnit = 1;
    untargetable = 1;
    invincible = 1;
    inactive = 1;
  } else if (qvl::stringCompareNoCase(option, "coopPlayer1") == 0) {
    coopLockId = 1;
    coopLocked = 1;
  } else if (qvl::stringCompareNoCase(option, "coopPlayer2") == 0) {
    coopLockId = 2;
    coopLocked = 1;
  }
  if (n <= k) return;
  // Token k itself is not read.
  if (n <= k + 1) return;
  const char* flag = tokens.at(k + 1);
  if (tokenIsTrue(flag)) setStance(kDucking);
  // Index of the name tag, which moves one further when the flag brings a time with it.
  int next = k + 2;
  if (qvl::stringCompareNoCase(flag, "dontShowMyPlans") == 0) {
    hidePlans = 1;
  } else if (qvl::stringCompareNoCase(flag, "cancelSideAtTime") == 0) {
    cancelSideAtTime = 1;
    float time = 0.0f;
    // The bound keeps the cast inside 32 bits. A bad time keeps the default, but its token is
    // still used up.
    if (next < n && parseNumber(tokens.at(next), time) && std::fabs(time) < 2.0e9f) {
      cancelSideTime = static_cast<std::int32_t>(time);
    }
    next = k + 3;
  }
  if (next < n) {
    const char* tag = tokens.at(next);
    nameTag = *tag != '\0' ? StringTable::insert(tag) : nullptr;
    // A campaign character's tag shows the character's localised name.
    if (const qvl::TextString_c* name = getCharacterUnitNameText(nameTag)) {
      nameTag = StringTable::insert(name->Data());
    }
  }
}

// Sets the same icon rules as refreshIconFlags, except that the aim icon is cleared whatever the
// aim mode is.
void Player::resetReactionState() {
  const bool autoCOS = playerData != nullptr && playerData->autoCOS;
  sightReaction = autoCOS ? 0 : 1;
  iconStanding = stance == kStanding ? 1 : 0;
  iconContinue = autoCOS ? 1 : 0;
  iconAimSet = 0;
}

void Player::refreshIconFlags() {
  iconStanding = stance == kStanding ? 1 : 0;
  iconContinue = sightReaction == 0 ? 1 : 0;
  iconAimSet = aimMode != kNoAim ? 1 : 0;
}

// Starts from the unit's own flags (standing, continue, aim set) and replays the orders on edges 0
// to lastEdge of the plan selected in the editor, so a later order overrides an earlier one. Codes
// 2, 9, 4 in that order clear continue and set aim, set continue again, then clear aim. A unit
// that is not selected gets its own flags, and so does a lastEdge of -1.
void Player::getPlanIconFlags(std::uint8_t out[3], std::int32_t lastEdge) const {
  out[0] = iconStanding;
  out[1] = iconContinue;
  out[2] = iconAimSet;
  const PlanEditor* editor = VorskManager::getPlanEditor();
  const Plan* plan = editor != nullptr ? editor->getSelection().plan : nullptr;
  if (plan != nullptr && editor->getSelection().unit == this) {
    for (std::int32_t e = 0; e <= lastEdge && e < plan->edges.Count(); ++e) {
      for (const OrderStack* stack : plan->edges[e]->stacks) {
        for (const Order* order : stack->orders) {
          switch (order->typeCode) {
            case 2:
            case 3:
            case 39:
            case 52:
            case 57:
              out[1] = 0;
              out[2] = 1;
              break;
            case 4:
            case 69:
              out[2] = 0;
              break;
            case 5:
              out[0] = 0;
              break;
            case 6:
              out[0] = 1;
              break;
            case 8:
              out[1] = 0;
              break;
            case 9:
              out[1] = 1;
              break;
            default:
              break;
          }
        }
      }
    }
  }
  // Applied last, so no order in the plan can switch continue off for such a unit.
  if (playerData != nullptr && playerData->autoCOS) out[1] = 1;
}

void Player::faceFirstLeg() {
  VorskManager* match = manager();
  // Only in the first turn.
  if (match != nullptr && match->turnStartTime > 0.0f) return;
  if (plans.isEmpty()) return;
  Plan* plan = getCurrentPlan();
  // The leg runs from the end of edge 0 to the start of edge 2, which must be a waypoint edge.
  if (plan->edges.Count() < 3 || asWaypointEdge(plan->edges[2]) == nullptr) return;
  std::uint8_t icons[3];
  getPlanIconFlags(icons, 0);
  // An aim set on the first edge already decides where the unit looks, so the heading stays.
  if (icons[2] != 0) return;
  const Waypoint& from = plan->edges[0]->getEndWaypoint();
  const Waypoint& to = plan->edges[2]->getStartWaypoint();
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  // Points this close together give no usable direction.
  if (std::sqrt(dx * dx + dy * dy) < kZeroLength) return;
  m_heading = headingFromXY(dx, dy);
  // The world at the start of the turn faces the same way.
  if (match == nullptr || match->getBaseWorld() == nullptr) return;
  if (WorldObject* twin = match->getBaseWorld()->getUnitById(m_id)) twin->setHeading(m_heading);
}

void Player::rememberHostageState() {
  if (playerData != nullptr && playerData->isHostage) hostageFreedAtTurnStart = hostageFreed;
}

// Frees this unit and every unit that shares a group id with it, but goes no further: with ids 1
// and 2 here, a unit with 2 and 5 is freed, while one with only 5 is not. A side unit without ids
// stays as it is. Only sideUnit changes, not inactive.
void Player::releaseSideGroup() {
  if (sideUnit == 0) return;
  if (sideCancelIds.IsEmpty()) return;
  sideUnit = 0;
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return;
  for (WorldObject* object : world->getUnits()) {
    Player* unit = static_cast<Player*>(object);
    for (std::int32_t id : unit->sideCancelIds) {
      if (contains(sideCancelIds, id)) {
        unit->sideUnit = 0;
        break;
      }
    }
  }
}

// Seen enemies and side group ids are kept.
void Player::clearTargetLists() {
  prioritisedIds.RemoveAll();
  ignoredIds.RemoveAll();
  ignoreZoneIds.RemoveAll();
  targetZoneIds.RemoveAll();
}

void Player::moveToWithPlan(float x, float y) {
  setPosition(x, y);
  Plan* plan = getFirstPlan();
  if (plan == nullptr || plan->edges.IsEmpty()) return;
  Waypoint& start = plan->edges[0]->getStartWaypoint();
  // Passing the waypoint's own state back moves it without changing its kind.
  start.setPosition(x, y, start.state);
}

// --- Unit lists ------------------------------------------------------------------

void Player::prioritiseUnit(std::int32_t unitId) {
  // Removing first moves a listed unit to the end instead of listing it twice: 5, 7, 9 becomes 7,
  // 9, 5. These methods keep an id out of one list when they add it to the other.
  removeAll(prioritisedIds, unitId);
  prioritisedIds.PushBack(unitId);
  removeAll(ignoredIds, unitId);
}

// Puts the unit at the front, the one place getPriorityRank looks at for team 1 in single player.
void Player::prioritiseUnitFirst(std::int32_t unitId) {
  removeAll(prioritisedIds, unitId);
  prioritisedIds.InsertRange(prioritisedIds.begin(), &unitId, &unitId + 1);
  removeAll(ignoredIds, unitId);
}

// A unit already ignored keeps its place in the list.
void Player::ignoreUnit(std::int32_t unitId) {
  if (!contains(ignoredIds, unitId)) ignoredIds.PushBack(unitId);
  removeAll(prioritisedIds, unitId);
}

void Player::unprioritiseUnit(std::int32_t unitId) {
  removeAll(prioritisedIds, unitId);
  removeAll(ignoredIds, unitId);
}

void Player::addSideCancelId(std::int32_t groupId) {
  sideCancelIds.PushBack(groupId);
}

// Ids and times are parallel lists, so an entry is added to both; a unit seen again only gets a
// new time.
void Player::rememberSeenUnit(std::int32_t unitId) {
  const float now = manager() != nullptr ? manager()->playbackTime : 0.0f;
  for (std::int32_t i = 0; i < seenEnemyIds.Count(); ++i) {
    if (seenEnemyIds[i] == unitId) {
      seenEnemyTimes[i] = now;
      return;
    }
  }
  seenEnemyIds.PushBack(unitId);
  seenEnemyTimes.PushBack(now);
}

void Player::forgetUnit(Player& other) {
  // Only the top plan is looked at; a plan lower in the stack with the same source stays. The pop
  // resumes the plan below.
  if (hasSplitPlan() && getCurrentPlan()->reactionSourceId == other.m_id) popPlan(true);
  // A targetId of 0 means no target, so an other unit with id 0 must not match it.
  if (targetId == other.m_id && targetId != 0) {
    targetFromShot = 0;
    mutualKill = 0;
    timeSinceFirstSeen = 0;
    lastTargetId = other.m_id;
    // For a dead unit this is the place of death, so the last known position stays meaningful.
    const Vec2 where = other.getEffectivePosition();
    lastTargetX = where.x;
    lastTargetY = where.y;
    targetId = 0;
    if (alive != 0) m_heading = turnHeading;
    shotsAtTarget = 0;
    aimedTime = 0.0f;
  }
  // Done even when the other unit was not the target.
  removeAll(prioritisedIds, other.m_id);
  removeAll(ignoredIds, other.m_id);
}

// --- Queries ---------------------------------------------------------------------

bool Player::isNotOnActiveTeam() const {
  return manager() != nullptr && m_team != manager()->activeTeam;
}

bool Player::isOnOtherTeam(const Player* other) const {
  return other != nullptr && other->m_team != m_team;
}

bool Player::isComputerSide() const {
  return manager() != nullptr && manager()->isSinglePlayer() && m_team == 2;
}

bool Player::isStateActive() const {
  // Classes 6 and 7 are those setWeaponClass pairs with no weapon class.
  return unitClass != 0 && unitClass != 6 && unitClass != 7;
}

bool Player::isOutOfPlay() const {
  return inactive != 0 || alive == 0 || sideUnit != 0;
}

bool Player::isActiveTeamFriendlyAI() const {
  return manager() != nullptr && m_team == manager()->activeTeam &&
         (sideUnit != 0 || friendlyAI != 0);
}

// Being prone is tested first and overrides an aim. Without an aim, only a prioritised unit in
// single player makes this one stop.
bool Player::stopsWhileEngaged() const {
  if (stance == kProne) return false;
  if (aimMode != kNoAim) return true;
  return manager() != nullptr && manager()->isSinglePlayer() && !prioritisedIds.IsEmpty();
}

Vec2 Player::getEffectivePosition() const {
  return alive != 0 ? m_position : Vec2{deathX, deathY};
}

// World units per tick: a run speed of 64 with a slowdown of 0.5 gives 1.
float Player::getMoveSpeed(bool ducking, bool moveAiming) const {
  if (playerData == nullptr) return 0.0f;
  const float speed = ducking ? playerData->duckRunSpeed : playerData->standRunSpeed;
  return speed * (moveAiming ? playerData->moveAimSlowdown : 1.0f) * kTickFraction;
}

// Walking matters only while neither ducking nor prone. Unlike getMoveSpeed, the result is not
// scaled by kTickFraction.
float Player::getStanceSpeed() const {
  float speed = 0.0f;
  if (playerData != nullptr) {
    if (stance == kDucking) {
      speed = playerData->duckRunSpeed;
    } else if (stance == kProne) {
      speed = playerData->proneMoveSpeed;
    } else {
      speed = walking != 0 ? playerData->standWalkSpeed : playerData->standRunSpeed;
    }
  }
  // The penalty comes from setFOV, up to 2.0 for the widest views; the minimum is applied after
  // it.
  speed -= fovSpeedPenalty;
  // Written so that a speed that is not a number moves at the minimum too.
  return speed >= kMinStanceSpeed ? speed : kMinStanceSpeed;
}

bool Player::hasProjectileType1Or2() const {
  return playerData != nullptr &&
         (playerData->projectileType == 1 || playerData->projectileType == 2);
}

bool Player::isInSideCancelGroup(std::int32_t groupId) const {
  return contains(sideCancelIds, groupId);
}

// Returns -1 for a unit without priority, otherwise its index, with 0 the highest. Team 1 in
// single player counts only the first entry and ranks it 1: with 5 and 7 listed, unit 7 gets -1
// there but 1 elsewhere, and unit 5 gets 1 there but 0 elsewhere.
std::int32_t Player::getPriorityRank(const Player* unit) const {
  if (unit == nullptr) return -1;
  const std::int32_t id = unit->m_id;
  if (manager() != nullptr && manager()->isSinglePlayer() && m_team == 1) {
    return !prioritisedIds.IsEmpty() && prioritisedIds[0] == id ? 1 : -1;
  }
  for (std::int32_t i = 0; i < prioritisedIds.Count(); ++i) {
    if (prioritisedIds[i] == id) return i;
  }
  return -1;
}
