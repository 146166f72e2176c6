// Target boxes: numbered 30 x 30 zones scattered over the game zone in
// groups of five, each box of a group kept apart from the others.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Replaces the encounter's target boxes with up to five per requested group, shared out over four
// quarters of the game zone's inner part and a square at its centre. Each box placed joins
// m_triggers at once, so findRandomSpot keeps the following ones clear of it. Separately,
// unlockNextTargetBox uses the numbering to step from one box to the next within its five.
constexpr float kBox = 30.0f;
constexpr int kSpotTries = 75;
constexpr int kSpacedTries = 49;
// Five boxes a group, numbered from 0 up to the last box number there is.
constexpr std::int32_t kMostTargetBoxGroups = (Trigger::kLastBoxNumber + 1) / 5;

}  // namespace

// Writes box only on success; false means that all tries hit a wall or another target box.
bool Encounter::findRandomSpot(Vec2 origin, Vec2 extent, RectF& box, Vec2 spread,
                               std::int32_t boxNumber) const {
  ParkMillerRandom& random = Sim::gameRandom();
  for (int k = 0; k < kSpotTries; ++k) {
    const float u1 = random.nextUnit();
    const float u2 = random.nextUnit();
    const RectF candidate{origin.x + extent.x * u1, origin.y + extent.y * u2, kBox, kBox};
    if (m_walls.anyWallOverlaps(candidate)) continue;
    bool rejected = false;
    for (const Trigger* trigger : m_triggers) {
      if (!trigger->targetBox) continue;
      RectF test = candidate;
      // Boxes whose numbers leave the same remainder by 5, such as 2 and 7, need a margin during
      // the first 49 tries. In a zone 400 wide spread.x is 285, so the tested width grows from 30
      // to 64.2. Later tries ask only that boxes do not overlap, so a crowded zone can still be
      // filled.
      if (k < kSpacedTries && trigger->boxIndex % 5 == boxNumber % 5) {
        test = {candidate.x - 0.06f * spread.x, candidate.y - 0.06f * spread.y,
                kBox + 0.12f * spread.x, kBox + 0.12f * spread.y};
      }
      if (rectsOverlap(test, trigger->rect)) {
        rejected = true;
        break;
      }
    }
    if (!rejected) {
      box = candidate;
      return true;
    }
  }
  return false;
}

void Encounter::addRandomTargetBoxes(std::int32_t count) {
  // Runs before the count is looked at, so a count below 1 simply clears the boxes. Going
  // backwards keeps the remaining indices valid after each erase.
  for (std::size_t i = m_triggers.size(); i-- > 0;) {
    if (!m_triggers[i]->targetBox) continue;
    delete m_triggers[i];
    m_triggers.erase(m_triggers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (count < 1) return;
  // Every box number stays a number a "targetBox" zone may name.
  count = std::min(count, kMostTargetBoxGroups);
  const Trigger* zone = nullptr;
  for (const Trigger* trigger : m_triggers) {
    if (trigger->gameZone) {
      zone = trigger;
      break;
    }
  }
  if (zone == nullptr) return;
  const RectF& z = zone->rect;
  const Vec2 spread{0.75f * z.width - 15.0f, 0.75f * z.height - 15.0f};
  const float qw = spread.x / 2.0f;
  const float qh = spread.y / 2.0f;

  struct Area {
    Vec2 origin;
    Vec2 extent;
    std::int32_t boxes = 0;
  };
  Area areas[5];
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      areas[2 * j + i] = {{z.x + z.width / 8.0f + static_cast<float>(i) * qw,
                           z.y + z.height / 8.0f + static_cast<float>(j) * qh},
                          {qw, qh}};
    }
  }
  areas[4] = {{z.x + z.width / 2.0f - 50.0f, z.y + z.height / 2.0f - 50.0f}, {100.0f, 100.0f}, 5};
  // The centre always gets five boxes and the quarters share the rest. For count 3 that is 10: two
  // each, and one more for the first two quarters in the shuffled order.
  const std::int32_t total = 5 * count - 5;
  int order[4] = {0, 1, 2, 3};
  ParkMillerRandom& random = Sim::gameRandom();
  for (int s = 0; s < 4; ++s) {
    const int a = random.next() & 3;
    const int b = random.next() & 3;
    std::swap(order[a], order[b]);
  }
  for (Area& area : areas) {
    if (&area != &areas[4]) area.boxes = total / 4;
  }
  for (int r = 0; r < total % 4; ++r) ++areas[order[r]].boxes;

  std::int32_t number = 0;
  for (const Area& area : areas) {
    for (std::int32_t b = 0; b < area.boxes; ++b) {
      RectF box;
      // A box without a spot is dropped and its number goes to the next one, so the numbers stay
      // consecutive from 0.
      if (!findRandomSpot(area.origin, area.extent, box, spread, number)) continue;
      char name[32];
      std::snprintf(name, sizeof(name), "targetBox %i", number);
      auto* trigger = new Trigger(StringTable::insert(name));
      trigger->setRect(box);
      trigger->startTime = -11.1f;
      trigger->team = 0;
      m_triggers.push_back(trigger);
      ++number;
    }
  }
}

void Encounter::unlockNextTargetBox(const Trigger& box) {
  const std::int32_t n = box.boxIndex;
  VorskManager* manager = VorskManager::getInstance();
  if (n < 0 || manager == nullptr || manager->getCurrentWorld() == nullptr) return;
  // Steps round within the group of five: 7 leads to 8, and 9 wraps back to 5.
  const std::int32_t next = 5 * (n / 5) + ((n % 5) + 1) % 5;
  manager->getCurrentWorld()->setBoxUnlockTime(next, manager->playbackTime);
}
