// The match manager's operations on units: adding and killing them, the unit
// counts, the spawn plans kept for added units, and the small unit and box
// queries of the planning and unit code.
#include <algorithm>

#include <string>

#include "engine/core/config/ConfigVar.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/StringFunctions.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/sound/SoundManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"

namespace {

// Ids below this one are left to side 1, whose machine makes its units first.
constexpr std::int32_t kFirstSide2Id = 50;
constexpr float kUnitlessRectSize = 10.0f;
// The unit class of humans, who die with their own sound.
constexpr std::int32_t kHumanClass = 6;
const std::uint32_t kHumanDeathSound = qvl::hashString("HumanDeath");
const std::uint32_t kRevavarDeathSound = qvl::hashString("RevavarDeath");

// True when the plan progress has not yet run the order at that place.
bool isAhead(const PlanProgress& progress, std::int32_t edge, std::int32_t stack,
             std::int32_t order) {
  if (edge != progress.edgeIndex) return edge > progress.edgeIndex;
  if (stack != progress.stackIndex + 1) return stack > progress.stackIndex + 1;
  return order > progress.orderIndex;
}

}  // namespace

void VorskManager::releaseWaitGroupsOf(const Player& unit) {
  const Plan* plan = unit.getFirstPlan();
  const PlanProgress* progress = unit.getFirstPlanProgress();
  if (plan == nullptr || progress == nullptr || m_currentWorld == nullptr) return;
  // The counting orders the unit would still have reached: the rest of its
  // group no longer waits for it.
  for (std::int32_t e = 0; e < plan->edges.Count(); ++e) {
    const PlanEdge* edge = plan->edges[e];
    for (std::int32_t s = 0; s < edge->stacks.Count(); ++s) {
      const OrderStack* stack = edge->stacks[s];
      for (std::int32_t o = 0; o < stack->orders.Count(); ++o) {
        const Order* order = stack->orders[o];
        if (order->typeCode != TAWOrder::kTypeCode) continue;
        const auto* watch = static_cast<const TAWOrder*>(order);
        if (watch->counts && isAhead(*progress, e, s, o))
          m_currentWorld->releaseZoneUse(*watch, unit.getTeam());
      }
    }
  }
}

Player* VorskManager::addPlayerUnit(float x, float y, std::int32_t team, const char* typeName,
                                    bool simulateFirst, Plan* plan, const char* attributes) {
  // The type first: an unknown name changes nothing, not even the clock.
  PlayerData* data = findPlayerData(typeName);
  if (data == nullptr) {
    os::debugLog((std::string("AddPlayer:: no playerData with that name: ") +
                  (typeName != nullptr ? typeName : "(null)") + "\n")
                     .c_str());
    return nullptr;
  }
  if (m_currentWorld == nullptr) return nullptr;
  if (simulateFirst) goToTime(0.0f);

  Player* unit = new Player(data, attributes != nullptr ? attributes : "");
  unit->setTeam(team);
  m_currentWorld->addUnit(unit);
  unit->setPosition(x, y);

  // Side 2's ids start at 50 so that the two sides' machines, which add
  // their own units first, agree. Units that timed events add during a step
  // take the next id on both machines alike, whoever watches.
  if (!stepping && team == activeTeam && activeTeam == 2 && m_nextObjectId < kFirstSide2Id) {
    m_nextObjectId = kFirstSide2Id;
  }
  unit->setId(takeNextObjectId());

  if (plan == nullptr) {
    plan = PlanEditor::newPlanAt(x, y);
    storeSpawnPlan(unit->getId(), plan);
  }
  unit->pushPlan(plan);
  plan->ownerUnitId = unit->getId();
  // The box follows the position.
  unit->setPosition(x, y);

  if (simulateFirst) storeCurrentAsBase();
  return unit;
}

bool VorskManager::killUnit(Player* unit, bool deleteNow, Vec2 /*hitDirection*/,
                            std::int32_t cause) {
  if (unit == nullptr || unit->alive == 0) return false;
  PlayerData* data = unit->getPlayerData();
  if (data != nullptr && data->isHostage && m_currentWorld != nullptr) {
    ++m_currentWorld->hostagesKilled;
  }

  // The death is heard only where an earlier turn is watched for the first time.
  if (cause != -1 && isPastTurnFirstPlayback()) {
    if (SoundManager_c* sounds = SoundManager_c::GetInstance()) {
      sounds->PlayEffect({unit->unitClass == kHumanClass ? kHumanDeathSound : kRevavarDeathSound});
    }
  }

  if (PlanEditor* editor = getOwnPlanEditor()) {
    if (editor->getSelectedUnit() == unit) editor->clearSelection();
  }
  if (m_currentWorld != nullptr) {
    for (WorldObject* object : m_currentWorld->getUnits()) {
      if (object != unit) static_cast<Player*>(object)->forgetUnit(*unit);
    }
  }

  releaseWaitGroupsOf(*unit);

  if (m_dropBoxOnDeath && cause != -1 && unit->collectedBoxIds.Count() > 0) {
    // Each box goes back to its zone, free to take again, and the next box
    // of its group opens.
    for (std::int32_t box : unit->collectedBoxIds) {
      if (m_currentWorld != nullptr) m_currentWorld->setBoxClaimTime(box, 0.0f);
      if (const Trigger* zone = findTargetBoxTrigger(box)) Encounter::unlockNextTargetBox(*zone);
    }
    unit->collectedBoxIds.RemoveAll();
    needsRedraw = true;
  }

  if (deleteNow) {
    queueDelete(unit);
  } else {
    // The death place is the simulated position, never a model's.
    unit->deathX = unit->getPosition().x;
    unit->deathY = unit->getPosition().y;
    unit->deathTime = playbackTime;
  }
  const Vec2 at = unit->getPosition();
  unit->setPosition(at.x, at.y);
  return unit->setAlive(false, cause, m_currentWorld);
}

const Trigger* VorskManager::findTargetBoxTrigger(std::int32_t box) const {
  if (m_encounter == nullptr) return nullptr;
  for (const Trigger* zone : m_encounter->getTriggers()) {
    if (zone != nullptr && zone->targetBox && zone->boxIndex == box) return zone;
  }
  return nullptr;
}

void VorskManager::countUnitsInPlay() {
  m_ownUnitsInPlay = 0;
  m_otherUnitsInPlay = 0;
  if (m_currentWorld == nullptr) return;
  for (const WorldObject* object : m_currentWorld->getUnits()) {
    const auto* unit = static_cast<const Player*>(object);
    if (unit->alive == 0) continue;
    if (unit->getTeam() == activeTeam)
      ++m_ownUnitsInPlay;
    else
      ++m_otherUnitsInPlay;
  }
}

void VorskManager::storeSpawnPlan(std::int32_t unitId, Plan* plan) {
  if (plan == nullptr) return;
  auto entry = std::find_if(m_spawnPlans.begin(), m_spawnPlans.end(),
                            [unitId](const SpawnPlanEntry& e) { return e.unitId == unitId; });
  if (entry == m_spawnPlans.end()) {
    m_spawnPlans.push_back({unitId, {}});
    entry = m_spawnPlans.end() - 1;
  }
  // The list keeps a reference of its own: the unit may let the plan go first.
  plan->addReference();
  std::vector<Plan*> replaced;
  replaced.swap(entry->plans);
  entry->plans.push_back(plan);
  for (Plan* old : replaced) old->release();
}

void VorskManager::clearSpawnPlans() {
  std::vector<SpawnPlanEntry> entries;
  entries.swap(m_spawnPlans);
  for (SpawnPlanEntry& entry : entries) {
    for (Plan* plan : entry.plans) plan->release();
  }
}

const std::vector<Plan*>* VorskManager::findSpawnPlans(std::int32_t unitId) const {
  for (const SpawnPlanEntry& entry : m_spawnPlans) {
    if (entry.unitId == unitId) return &entry.plans;
  }
  return nullptr;
}

std::int32_t VorskManager::getUnitColourClass(const Player& unit) const {
  if (unit.getTeam() == activeTeam) {
    if (unit.coopLocked != 0) return unit.coopLockId == m_activeCoopPlayer ? 5 : 6;
    return unit.sideUnit != 0 ? 0 : 1;
  }
  if (unit.untargetable != 0 || unit.untargetableByUnsideUnits != 0) return 3;
  return 4;
}

Player* VorskManager::findUnitByTypeName(const char* text, bool aliveOnly) const {
  if (m_currentWorld == nullptr || text == nullptr) return nullptr;
  for (WorldObject* object : m_currentWorld->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (aliveOnly && unit->alive == 0) continue;
    const PlayerData* data = unit->getPlayerData();
    if (data != nullptr && data->name != nullptr && qvl::stringCompareNoCase(data->name, text) == 0)
      return unit;
  }
  return nullptr;
}

std::int32_t VorskManager::getUnitNumberInTeam(const Player& unit, std::int32_t* index) const {
  if (index != nullptr) *index = -1;
  if (m_currentWorld == nullptr) return 1;
  std::int32_t number = 1;
  const std::vector<WorldObject*>& units = m_currentWorld->getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto* other = static_cast<const Player*>(units[i]);
    if (other == &unit) {
      if (index != nullptr) *index = static_cast<std::int32_t>(i);
      break;
    }
    if (other->getTeam() != unit.getTeam()) continue;
    if (unit.getTeam() == activeTeam && (other->sideUnit != 0 || other->friendlyAI != 0)) continue;
    ++number;
  }
  return number;
}

void VorskManager::claimBox(std::int32_t boxNumber) {
  if (boxNumber < 0 || m_currentWorld == nullptr) return;
  m_currentWorld->setBoxClaimTime(boxNumber, playbackTime);
  needsRedraw = true;
}

bool VorskManager::isRectFreeForUnit(float x, float y, const Trigger& zone) {
  if (m_currentWorld == nullptr) return false;
  float width = kUnitlessRectSize;
  float height = kUnitlessRectSize;
  if (!m_currentWorld->getUnits().empty()) {
    const RectF& box = m_currentWorld->getUnits().front()->getBox();
    width = box.width;
    height = box.height;
  }
  const RectF rect{x - width * 0.5f, y - height * 0.5f, width, height};
  if (m_currentWorld->collectInRect(rect, false, false)) return false;
  return rect.x >= zone.rect.x && rect.y >= zone.rect.y && rect.right() <= zone.rect.right() &&
         rect.bottom() <= zone.rect.bottom();
}

void VorskManager::updateWorldBounds() {
  MatchPresentation* view = MatchPresentation::attached();
  if (view == nullptr || m_gameZone == nullptr || view->isKillCameraShown()) return;
  const RectF& zone = m_gameZone->rect;
  const float top = m_cameraVars[0] ? m_cameraVars[0]->GetFloat() : 100.0f;
  const float bottom = m_cameraVars[1] ? m_cameraVars[1]->GetFloat() : 0.0f;
  const float least[3] = {zone.x, 0.0f, zone.y - top};
  const float greatest[3] = {zone.x + zone.width, 10000.0f, zone.y + zone.height + bottom};
  view->setWorldBounds(least, greatest);
}
