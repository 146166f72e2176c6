// The unit's trigger zones: hostage rescue, the Charge and Secure zone
// timers, boxes, escape and the zones that fire events.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

namespace {

constexpr std::int32_t kTickMs = 32;
// Time in a counting zone below these limits is lost on leaving it.
constexpr std::int32_t kChargeKeptFrom = 1000;
constexpr std::int32_t kSecureKeptFrom = 3000;
// Boxes can be taken this long after the box start limit.
constexpr float kBoxTakeDelay = 150.0f;
constexpr std::int32_t kCampaignMission = 1;
// A "triggerEvent" zone of this team is fired by side units.
constexpr std::int32_t kSideUnitEventTeam = 3;
// Unlocked when a unit's escape brings its side's boxes out to the last one.
constexpr int kAllBoxesOutTrophy = 5;
// The cause of a unit that leaves play alive.
constexpr std::int32_t kLeftPlayCause = -1;

const std::vector<Trigger*>* encounterTriggers(const VorskManager& match) {
  const Encounter* encounter = match.getEncounter();
  return encounter != nullptr ? &encounter->getTriggers() : nullptr;
}

// Sounds are asked for only while the match is watched.
void playEffect(Player& unit, const VorskManager& match, const char* name) {
  if (match.trackFirstPlayback) unit.playAttachedSound(qvl::hashString(name), 1.0f);
}

// The model shows the unit leaving only while the match is watched.
void showLeaving(Player& unit, const VorskManager& match) {
  if (!match.trackFirstPlayback) return;
  if (WorldEffectSink* sink = WorldEffectSink::attached()) sink->spawnLeavingHighlight(unit);
}

bool contains(const Trigger& zone, Vec2 point) {
  return zone.rect.containsStrictly(point.x, point.y);
}

// The turn length as the tick measures it: 5000 when the turn times give none.
float turnLength(const VorskManager& match) {
  const float length = match.turnEndTime - match.turnStartTime;
  return length > 0.0f ? length : 5000.0f;
}

// "spBoxCollected" and "spBoxEscaped" tell the scripts about boxes only while
// a loaded turn is being run through, and not for the turns before the last.
bool tellsScriptsAboutBoxes(const VorskManager& match) {
  return match.onLoadRunThrough && match.playbackTime > match.turnStartTime - turnLength(match);
}

// Records the event number as fired, then fires every "event" zone of that
// number. A number the world cannot record fires nothing, so that no zone
// fires again on every tick.
void fireEventZones(const std::vector<Trigger*>& triggers, WorldState& world, std::int32_t number) {
  if (!world.setEventFired(number)) return;
  // A fired event may change the list; it is walked by index.
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    Trigger* zone = triggers[i];
    if (zone != nullptr && zone->isEvent && zone->eventNumber == number) zone->fireEvent();
  }
}

std::string integerText(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

}  // namespace

void Player::updateHostage(VorskManager& match, WorldState* world) {
  if (playerData == nullptr || !playerData->isHostage) return;
  const std::vector<Trigger*>* triggers = encounterTriggers(match);
  if (triggers == nullptr) return;
  for (const Trigger* zone : *triggers) {
    if (zone == nullptr || !zone->exit || !contains(*zone, m_position)) continue;
    // One rescue, however many exit zones overlap here.
    if (world != nullptr) ++world->hostagesRescued;
    if (PlanEditor* editor = VorskManager::getPlanEditor()) {
      if (editor->getSelectedUnit() == this) editor->clearSelection();
    }
    playEffect(*this, match, "VIPExit");
    showLeaving(*this, match);
    scheduleDelete();
    break;
  }
  if (hostageFreed != 0) return;
  for (const Trigger* zone : *triggers) {
    if (zone != nullptr && zone->hostage && contains(*zone, m_position)) return;
  }
  hostageFreed = 1;
  playEffect(*this, match, "Alarm");
}

void Player::updateZoneTimers(VorskManager& match) {
  if (match.bidWinner <= 0) return;
  const float now = match.playbackTime;
  if (matchRules().chargeMode) {
    if (m_team != match.bidWinner || alive == 0) return;
    const Trigger* zone = match.findFirstTriggerWithPrefix("bidzone");
    if (zone == nullptr) return;
    const bool inside =
        m_team == 1 ? m_position.x <= zone->rect.right() : m_position.x >= zone->rect.x;
    if (inside) {
      if (chargeTime == 0) playEffect(*this, match, "ZoneOn");
      chargeTime += kTickMs;
      inZone = 1;
      wasInZone = 1;
      if (zoneEntryTime == 0) zoneEntryTime = static_cast<std::int32_t>(now);
    } else {
      // The leave sound marks the step out, not every tick outside.
      if (chargeTime > 0 && inZone != 0) playEffect(*this, match, "ZoneOff");
      if (chargeTime < kChargeKeptFrom) chargeTime = 0;
      inZone = 0;
    }
    return;
  }
  if (!matchRules().secureMode || m_team == match.bidWinner) return;
  const std::vector<Trigger*>* triggers = encounterTriggers(match);
  bool inside = false;
  if (triggers != nullptr) {
    for (const Trigger* zone : *triggers) {
      if (zone != nullptr && zone->bidZone && contains(*zone, m_position)) {
        inside = true;
        break;
      }
    }
  }
  if (inside) {
    chargeTime += kTickMs;
    secureTime += kTickMs;
    if (zoneEntryTime == 0) zoneEntryTime = static_cast<std::int32_t>(now);
  } else {
    if (chargeTime < kChargeKeptFrom) chargeTime = 0;
    if (secureTime < kSecureKeptFrom) secureTime = 0;
  }
}

void Player::updateBoxesAndZones(VorskManager& match, WorldState* world) {
  const std::vector<Trigger*>* triggers = encounterTriggers(match);
  if (triggers == nullptr) return;
  const float now = match.playbackTime;
  const bool mayTakeBoxes = !matchRules().onlyTeam1GetBoxes || m_team == 1 || canGetBoxes != 0;
  std::int32_t liveBoxes = 0;
  bool escaping = false;
  // Firing an event may change the list; it is walked by index.
  for (std::size_t i = 0; i < triggers->size(); ++i) {
    Trigger* zone = (*triggers)[i];
    if (zone == nullptr) continue;
    if (zone->targetBox && !zone->boxFlag && zone->boxIndex >= 0) {
      ++liveBoxes;
      const std::int32_t box = zone->boxIndex;
      if (now >= static_cast<float>(match.boxStartLimit) + kBoxTakeDelay && world != nullptr &&
          !world->isBoxClaimed(box) &&
          (world->isBoxUnlockedBy(box, now) || match.getMatchType() == kCampaignMission) &&
          mayTakeBoxes && contains(*zone, m_position)) {
        collectedBoxIds.PushBack(box);
        match.claimBox(box);
        if (tellsScriptsAboutBoxes(match)) Con::executef("spBoxCollected", integerText(m_team));
        playEffect(*this, match, "DataCell");
      }
    }
    if (zone->disputeExit && now >= static_cast<float>(match.boxStartLimit) &&
        !(matchRules().onlyLeaveWithBoxes && collectedBoxIds.IsEmpty()) &&
        contains(*zone, m_position)) {
      escaping = true;
    }
    if (zone->triggerEvent && static_cast<float>(zone->eventStartTime) <= now && world != nullptr &&
        !world->isEventFired(zone->eventNumber) && contains(*zone, m_position) &&
        (zone->eventTeamFilter == 0 || zone->eventTeamFilter == m_team ||
         (zone->eventTeamFilter == kSideUnitEventTeam && sideUnit != 0))) {
      fireEventZones(*triggers, *world, zone->eventNumber);
    }
    if (zone->targetZone && m_team == 2 && world != nullptr) {
      const float cx = zone->rect.x + zone->rect.width * 0.5f;
      const float cy = zone->rect.y + zone->rect.height * 0.5f;
      const float distanceSq =
          (m_position.x - cx) * (m_position.x - cx) + (m_position.y - cy) * (m_position.y - cy);
      if (distanceSq < world->closestTargetDistanceSq) world->closestTargetDistanceSq = distanceSq;
    }
  }
  if (escaping) escapeWithBoxes(match, world, liveBoxes);
}

void Player::escapeWithBoxes(VorskManager& match, WorldState* world, std::int32_t liveBoxes) {
  const std::int32_t carried = collectedBoxIds.Count();
  const bool sideKnown = world != nullptr && m_team >= 0 && m_team < 3;
  const float total = sideKnown ? world->teamScores[m_team] : 0.0f;
  const float reached = total + static_cast<float>(carried);
  if (match.isPastTurnFirstPlayback() && total < static_cast<float>(liveBoxes) &&
      reached >= static_cast<float>(liveBoxes)) {
    if (GameAwardSystem_c* awards = getGameAwardSystem()) awards->UnlockTrophy(kAllBoxesOutTrophy);
  }
  playEffect(*this, match, "VIPExit");
  showLeaving(*this, match);
  if (sideKnown) world->teamScores[m_team] = reached;
  match.killUnit(this, false, Vec2{0.0f, 1.0f}, kLeftPlayCause);
  setVisible(false, true);
  if (tellsScriptsAboutBoxes(match)) {
    Con::executef("spBoxEscaped", integerText(m_team), integerText(carried),
                  integerText(static_cast<std::int32_t>(reached)));
  }
}
