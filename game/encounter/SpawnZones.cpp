// Spawn zones drawn from the encounter's "area" zones: each draw takes every
// area of one group (the number after the name's first '_').
#include <cstdlib>
#include <cstring>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Collects the encounter's area triggers as candidates, settles on a group for each draw and adds
// a new trigger, under the team's zone name, for each rectangle of that group. Drawn areas leave
// the candidate list, which both teams share, so no area is used twice in one call. A name without
// an underscore puts its area in group 0.
std::int32_t areaGroup(const Trigger& area) {
  const char* separator = std::strchr(area.name, '_');
  return separator != nullptr ? static_cast<std::int32_t>(std::strtol(separator + 1, nullptr, 10))
                              : 0;
}

// Left squared because the distances are only compared with one another.
float originDistanceSq(const Trigger& a, const Trigger& b) {
  const float dx = a.rect.x - b.rect.x;
  const float dy = a.rect.y - b.rect.y;
  return dx * dx + dy * dy;
}

}  // namespace

void Encounter::addRandomSpawnZones(std::int32_t count, bool twoTeams, const char* name1,
                                    const char* name2, bool opposite) {
  std::vector<Trigger*> candidates;
  for (Trigger* trigger : m_triggers) {
    if (trigger->area) candidates.push_back(trigger);
  }
  std::int32_t groupA = 0;
  std::int32_t groupB = 0;
  if (opposite) {
    bool found = false;
    float farthest = 0.0f;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      for (std::size_t k = i + 1; k < candidates.size(); ++k) {
        if (areaGroup(*candidates[i]) == areaGroup(*candidates[k])) continue;
        const float d = originDistanceSq(*candidates[i], *candidates[k]);
        // The first pair is taken even at distance 0; after that only a strictly greater distance
        // replaces it, so ties keep the earlier pair.
        if (found && !(d > farthest)) continue;
        found = true;
        farthest = d;
        groupA = areaGroup(*candidates[i]);
        groupB = areaGroup(*candidates[k]);
      }
    }
    // Without two groups there is no opposite pair to give.
    if (!found) return;
  }
  ParkMillerRandom& random = Sim::gameRandom();
  for (int j = 0; j < (twoTeams ? 2 : 1); ++j) {
    const StringTableEntry name = StringTable::insert(j == 0 ? name1 : name2);
    for (std::int32_t n = 0; n < count; ++n) {
      if (candidates.empty()) continue;
      // Drawn even when opposite leaves it unused, so the shared generator advances equally in
      // both modes.
      const auto r = static_cast<std::size_t>(random.next());
      const std::int32_t group =
          opposite ? (j == 0 ? groupA : groupB) : areaGroup(*candidates[r % candidates.size()]);
      std::vector<RectF> rects;
      // Walks backwards so that an erase shifts only entries already visited.
      for (std::size_t c = candidates.size(); c-- > 0;) {
        if (areaGroup(*candidates[c]) != group) continue;
        rects.push_back(candidates[c]->rect);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(c));
      }
      for (const RectF& rect : rects) {
        auto* zone = new Trigger(name);
        zone->setRect(rect);
        m_triggers.push_back(zone);
      }
    }
  }
}
