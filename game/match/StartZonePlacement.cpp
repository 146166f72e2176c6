// Placing the units at the start of a match: spread over their side's start
// zones (nine spots a zone, zones first), or onto the free points of their
// side's deploy zones.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

namespace {

constexpr int kSpotsPerZone = 9;
// Twenty-five tries from spot 0 cover all nine spots of two zones and the first seven of a third;
// with one or two zones the search wraps and tests some spots again.
constexpr int kStartSpotTries = 25;
// A start spot's inset from the zone's edges.
constexpr float kSpotInset = 30.0f;
// The test box around a start spot, against the unit's own box.
constexpr float kSpotBoxScale = 1.2f;
// A deploy candidate's inset from the zone's edges.
constexpr float kDeployInset = 20.0f;
constexpr float kDeployCentreOffset = 10.0f;

// Spots 0 to 3 are the corners, 4 to 7 the middles of the edges and anything else the centre. In a
// zone at 0, 0 of 200 by 100, spot 2 is (170, 70), spot 4 is (100, 30) and spot 8 is (100, 50).
Vec2 startSpot(const RectF& r, int spot) {
  switch (spot) {
    case 0: return {r.x + kSpotInset, r.y + kSpotInset};
    case 1: return {r.x + r.width - kSpotInset, r.y + kSpotInset};
    case 2: return {r.x + r.width - kSpotInset, r.y + r.height - kSpotInset};
    case 3: return {r.x + kSpotInset, r.y + r.height - kSpotInset};
    case 4: return {r.x + r.width / 2, r.y + kSpotInset};
    case 5: return {r.x + r.width - kSpotInset, r.y + r.height / 2};
    case 6: return {r.x + r.width / 2, r.y + r.height - kSpotInset};
    case 7: return {r.x + kSpotInset, r.y + r.height / 2};
    default: return {r.x + r.width / 2, r.y + r.height / 2};
  }
}

// One side's zones and the place where the search for its next unit begins; the units of the side
// share it.
struct SideZones {
  std::vector<Trigger*> zones;
  int zoneIndex = 0;
  int spotIndex = 0;
};

// Only the start of the name counts, so several zones can belong to one team; a team other than 1
// or 2 owns none by name.
bool isDeployZoneOf(const Trigger& zone, std::int32_t team) {
  if (team == 1) return hasPrefixNoCase(zone.name, "deploy1");
  if (team == 2) return hasPrefixNoCase(zone.name, "deploy2");
  return false;
}

}  // namespace

void VorskManager::putUnitsInStartZones() {
  if (m_encounter == nullptr || m_currentWorld == nullptr) return;
  SideZones sides[2];
  std::vector<Trigger*>& triggers = m_encounter->getTriggers();
  // Walking backwards lets erase shift only entries already visited. The zones are therefore
  // collected in reverse trigger order, and one flagged for both sides goes to side 1.
  for (std::size_t i = triggers.size(); i-- > 0;) {
    Trigger* zone = triggers[i];
    if (!zone->start1 && !zone->start2) continue;
    sides[zone->start1 ? 0 : 1].zones.push_back(zone);
    triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
    // The step loop reads through the pointers in this list, so a zone has to leave it before
    // deleteTrigger gets it below.
    m_scriptTriggers.erase(std::remove(m_scriptTriggers.begin(), m_scriptTriggers.end(), zone),
                           m_scriptTriggers.end());
  }
  if (!sides[0].zones.empty() && !sides[1].zones.empty()) {
    for (WorldObject* object : m_currentWorld->getUnits()) {
      auto* unit = static_cast<Player*>(object);
      if (unit->getTeam() != 1 && unit->getTeam() != 2) continue;
      SideZones& side = sides[unit->getTeam() - 1];
      // The search moves these copies, so a blocked spot does not shift the side's shared place.
      int zone = side.zoneIndex;
      int spot = side.spotIndex;
      const RectF& box = unit->getBox();
      const float w = box.width * kSpotBoxScale;
      const float h = box.height * kSpotBoxScale;
      // The remaining spots of a zone are tried before the next zone. When no try succeeds the
      // unit stays where it is and the shared place does not move.
      for (int attempt = 0; attempt < kStartSpotTries; ++attempt) {
        const Vec2 at = startSpot(side.zones[zone]->rect, spot);
        if (!m_currentWorld->collectInRect({at.x - w * 0.5f, at.y - h * 0.5f, w, h}, false,
                                           false)) {
          unit->moveToWithPlan(at.x, at.y);
          // With three zones, units that find their first spot free take spot 0 of zones 0, 1 and
          // 2, then spot 1 of zone 0.
          side.zoneIndex = (side.zoneIndex + 1) % static_cast<int>(side.zones.size());
          if (side.zoneIndex == 0) side.spotIndex = (side.spotIndex + 1) % kSpotsPerZone;
          break;
        }
        if (++spot == kSpotsPerZone) {
          spot = 0;
          zone = (zone + 1) % static_cast<int>(side.zones.size());
        }
      }
    }
  } else {
    logConsoleRefusal("putUnitsInStartZones", "no zones!");
  }
  // The start zones stay out of the encounter once the units stand in them.
  for (SideZones& side : sides) {
    for (Trigger* zone : side.zones) m_encounter->deleteTrigger(zone);
  }
}

void VorskManager::putUnitsInDeployZones(std::int32_t team, bool includeBidZones) {
  if (m_encounter == nullptr || m_currentWorld == nullptr) return;
  std::vector<Trigger*> zones;
  for (Trigger* zone : m_encounter->getTriggers()) {
    // A team that won the bid gets the bid zones in place of its named ones; the flag adds
    // activated bid zones for whichever team is asked for.
    const bool own = (bidWinner > 0 && team == bidWinner) ? zone->bidZone : isDeployZoneOf(*zone, team);
    if (own || (includeBidZones && zone->bidZone && zone->bidActivated)) zones.push_back(zone);
  }
  if (zones.empty()) {
    logConsoleRefusal("putUnitsInDeployZones", "error no move zones");
    return;
  }
  std::vector<Player*> units;
  for (WorldObject* object : m_currentWorld->getUnits()) {
    if (object->getTeam() == team) units.push_back(static_cast<Player*>(object));
  }
  // Candidates: every zone's top-left, then bottom-right, top-right,
  // bottom-left corner points, then its centre.
  std::vector<Vec2> candidates;
  // The points are tested before any unit has moved, and a blocked one is left out, so later
  // points move up in the list.
  const auto addEach = [&](auto pointOf) {
    for (const Trigger* zone : zones) {
      const Vec2 at = pointOf(zone->rect);
      if (isRectFreeForUnit(at.x, at.y, *zone)) candidates.push_back(at);
    }
  };
  addEach([](const RectF& r) { return Vec2{r.x + kDeployInset, r.y + kDeployInset}; });
  addEach([](const RectF& r) {
    return Vec2{r.x + r.width - kDeployInset, r.y + r.height - kDeployInset};
  });
  addEach([](const RectF& r) { return Vec2{r.x + r.width - kDeployInset, r.y + kDeployInset}; });
  addEach([](const RectF& r) { return Vec2{r.x + kDeployInset, r.y + r.height - kDeployInset}; });
  addEach([](const RectF& r) {
    return Vec2{r.x + r.width / 2 - kDeployCentreOffset, r.y + r.height / 2 - kDeployCentreOffset};
  });
  for (std::size_t k = 0; k < units.size(); ++k) {
    // Units and candidates pair up by index; units beyond the last candidate keep their places.
    if (k >= candidates.size()) {
      logConsoleRefusal("putUnitsInDeployZones", "NOT ENOUGH POSITIONS");
      return;
    }
    units[k]->moveToWithPlan(candidates[k].x, candidates[k].y);
  }
}
