// The scoring queries the game-mode scripts judge Charge, Secure, Disputed and
// box games with, and the level-difference score factor. The charging side
// is the bid winner; the securing side is every other unit. Times are the
// units' zone clocks in ms; "first" times ignore units that never entered
// (an entry time of 0) and are 2147483647 when no unit qualifies.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerGameModeScoring);

namespace {

// The largest int32, so that std::min takes the first real entry time it meets.
constexpr std::int32_t kNoFirstTime = std::numeric_limits<std::int32_t>::max();

VorskManager* manager() {
  return VorskManager::getInstance();
}


// Empty without a current world, so the queries that only loop over it end in their no-unit
// answers: 0, false or kNoFirstTime.
std::vector<const Player*> units() {
  std::vector<const Player*> list;
  if (WorldState* world = currentMatchWorld()) {
    for (const WorldObject* object : world->getUnits())
      list.push_back(static_cast<const Player*>(object));
  }
  return list;
}

// Needs a match, since the manager is used unchecked; the queries here call it only with a unit
// from units() in hand.
bool isCharger(const Player& unit) {
  return unit.getTeam() == manager()->bidWinner;
}

// The side is a template parameter so that each variant of a query is a plain function whose
// address fits in a table row.
template <bool Chargers>
bool isOfScoringSide(const Player& unit) {
  return isCharger(unit) == Chargers;
}

// The largest zone clock among the side's units (any state); 0 when none.
template <bool Chargers, std::int32_t PlayerPlanState::*Clock>
const char* largestClock(int, const char**) {
  // Starting at 0 gives the answer for a side without units; clocks of 1200, 0 and 3400 give 3400.
  std::int32_t largest = 0;
  for (const Player* unit : units()) {
    // Clock points to a member that Player inherits from PlayerPlanState, so one body serves both
    // chargeTime and secureTime.
    if (isOfScoringSide<Chargers>(*unit)) largest = std::max(largest, unit->*Clock);
  }
  return Con::getIntArg(largest);
}

// Entry times of 0, 4200 and 3100 give 3100: the 0 is skipped, as it would otherwise win every
// minimum.
template <bool Chargers>
const char* firstEntryTime(int, const char**) {
  std::int32_t first = kNoFirstTime;
  for (const Player* unit : units()) {
    if (isOfScoringSide<Chargers>(*unit) && unit->zoneEntryTime != 0)
      first = std::min(first, unit->zoneEntryTime);
  }
  return Con::getIntArg(first);
}

// Both flags must hold for the same unit: a dead charger lying in the zone does not count.
const char* getChargerInZone(int, const char**) {
  for (const Player* unit : units()) {
    if (isCharger(*unit) && unit->alive != 0 && unit->inZone != 0) return Con::getBoolArg(true);
  }
  return Con::getBoolArg(false);
}

// Unlike getChargerInZone this leaves out the alive test, so a charger that got in and died later
// still counts.
const char* getChargerWasEverInZone(int, const char**) {
  for (const Player* unit : units()) {
    if (isCharger(*unit) && unit->wasInZone != 0) return Con::getBoolArg(true);
  }
  return Con::getBoolArg(false);
}

// How far side 1 reached across the game zone, as a fraction of its width.
const char* getThirdDownScore(int, const char**) {
  VorskManager* m = manager();
  const Trigger* zone = m != nullptr ? m->getGameZone() : nullptr;
  // The zero width is refused because the score divides by it. The triggers "move1" and "move2"
  // only have to exist; their places do not enter the score.
  if (m == nullptr || currentMatchWorld() == nullptr || zone == nullptr || zone->rect.width == 0.0f ||
      m->findTriggerByName(StringTable::insert("move1")) == nullptr ||
      m->findTriggerByName(StringTable::insert("move2")) == nullptr)
    return Con::getFloatArg(-1.0);
  // If side 1 has no unit, this start value goes through the formula below: a zone at x 0 with
  // width 500 then gives -20.
  float farthest = -10000.0f;
  for (const Player* unit : units()) {
    // Dead units count too, with the position they have now.
    if (unit->getTeam() == 1) farthest = std::max(farthest, unit->getPosition().x);
  }
  // Not clamped: for a zone at x 100 with width 400, a unit at 300 gives 0.5, one at 60 gives -0.1
  // and one at 540 gives 1.1.
  return Con::getFloatArg((farthest - zone->rect.x) / zone->rect.width);
}

const char* getClosestToTargetZone(int, const char**) {
  WorldState* world = currentMatchWorld();
  // The world keeps the squared distance, so the root is taken here: 144 is reported as 12.
  return Con::getFloatArg(world != nullptr ? std::sqrt(world->closestTargetDistanceSq) : -1.0);
}

const char* getClosestPenetration(int, const char**) {
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return "";
  // Two finite floats always fit: the longest takes 47 characters in %f (sign, 39 digits, point, 6
  // decimals), so two with the space and the terminator make exactly 96.
  char* buffer = Con::allocateReturnBuffer(96);
  std::snprintf(buffer, 96, "%f %f", world->closestPenetration.x, world->closestPenetration.y);
  return buffer;
}

// 1 or 2 for the side standing in a target box of its own number, 3 for
// both, -1 for neither; alive or not.
const char* getTeamInTargetBox(int, const char**) {
  VorskManager* m = manager();
  const Encounter* encounter = m != nullptr ? m->getEncounter() : nullptr;
  bool inBox[2] = {false, false};
  if (encounter != nullptr) {
    for (const Player* unit : units()) {
      const std::int32_t side = unit->getTeam();
      // Keeps side - 1 inside inBox, which has places for sides 1 and 2 only.
      if (side != 1 && side != 2) continue;
      const Vec2 at = unit->getPosition();
      for (const Trigger* trigger : encounter->getTriggers()) {
        // The box number must equal the unit's team, so a unit of side 1 standing in box 2 sets
        // nothing.
        if (trigger->targetBox && trigger->boxIndex == side &&
            trigger->rect.containsStrictly(at.x, at.y))
          inBox[side - 1] = true;
      }
    }
  }
  const std::int32_t result = inBox[0] && inBox[1] ? 3 : inBox[0] ? 1 : inBox[1] ? 2 : -1;
  return Con::getIntArg(result);
}

// The boxes the side's alive units carry; -1 without a world.
float heldBoxes(std::int32_t side) {
  float held = 0.0f;
  for (const Player* unit : units()) {
    if (unit->getTeam() == side && unit->alive != 0)
      held += static_cast<float>(unit->collectedBoxIds.Count());
  }
  return held;
}

const char* getHeldBoxesFor(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  // Tested here because heldBoxes gives 0 without a world, which a script could not tell from a
  // side that carries nothing.
  if (currentMatchWorld() == nullptr) return Con::getFloatArg(-1.0);
  return Con::getFloatArg(heldBoxes(side));
}

const char* getStoredScoreFor(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return Con::getFloatArg(-1.0);
  // teamScores is read for indices 0 to 2 only; another side starts from 0 but still gets its
  // carried boxes. A stored 3 with 2 boxes carried gives 5.
  const float stored = side >= 0 && side < 3 ? world->teamScores[side] : 0.0f;
  return Con::getFloatArg(stored + heldBoxes(side));
}

// (index): the world's stored value at the index (the time the box of that
// number unlocks, 0 when none was stored), truncated; -1 without a world.
const char* getStoredEscapedScoreFor(int, const char** argv) {
  std::int32_t index = 0;
  if (!readIntArgument(argv[0], argv[1], index)) return "";
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return Con::getIntArg(-1);
  // The cast cuts towards zero: a box unlocked at the level's start time of -11.1 reads as -11.
  return Con::getIntArg(static_cast<std::int32_t>(world->getBoxUnlockTime(index)));
}

const char* getNUnclaimedBoxes(int, const char**) {
  WorldState* world = currentMatchWorld();
  const Encounter* encounter = manager() != nullptr ? manager()->getEncounter() : nullptr;
  if (world == nullptr) return Con::getIntArg(-1);
  std::int32_t count = 0;
  if (encounter != nullptr) {
    for (const Trigger* trigger : encounter->getTriggers()) {
      // Counts triggers rather than box numbers, so two target boxes sharing an unclaimed number
      // count as two. A world without an encounter gives 0, not -1.
      if (trigger->targetBox && !world->isBoxClaimed(trigger->boxIndex)) ++count;
    }
  }
  return Con::getIntArg(count);
}

// The active side has seen an enemy: some unit of another side has a
// last-seen time above 0.
const char* haveVisedAnEnemy(int, const char**) {
  for (const Player* unit : units()) {
    // The last-seen time is read from the unit that was seen, so the loop looks at the other
    // sides' units and stops at the first hit.
    if (unit->getTeam() != manager()->activeTeam && unit->getLastSeenTime() > 0.0f)
      return Con::getBoolArg(true);
  }
  return Con::getBoolArg(false);
}

const char* getTopMatchStats(int, const char**) {
  VorskManager* m = manager();
  if (m == nullptr) return "";
  // Three int32 values take at most 11 characters each, so with two spaces and the terminator 36
  // of the 48 bytes are enough.
  char* buffer = Con::allocateReturnBuffer(48);
  std::snprintf(buffer, 48, "%i %i %i", m->getTopUnitCount(), m->getOwnUnitsInPlay(),
                m->getOtherUnitsInPlay());
  return buffer;
}

// The number in each row is the argument count without the function's name. It is checked before
// the function runs, so those with a 1 may read argv[1] directly. Both PenTime rows read
// chargeTime; only getSecurePenWinTime reads secureTime.
const ConsoleRow kScoringRows[] = {
    {"getChargerPenTime", 0, "()", &largestClock<true, &Player::chargeTime>},
    {"getChargerInZone", 0, "()", &getChargerInZone},
    {"getChargerWasEverInZone", 0, "()", &getChargerWasEverInZone},
    {"getChargerFirstPenTime", 0, "()", &firstEntryTime<true>},
    {"getSecurePenTime", 0, "()", &largestClock<false, &Player::chargeTime>},
    {"getSecureFirstPenTime", 0, "()", &firstEntryTime<false>},
    {"getSecurePenWinTime", 0, "()", &largestClock<false, &Player::secureTime>},
    {"getThirdDownScore", 0, "()", &getThirdDownScore},
    {"getClosestToTargetZone", 0, "()", &getClosestToTargetZone},
    {"getClosestPenetration", 0, "()", &getClosestPenetration},
    {"getTeamInTargetBox", 0, "()", &getTeamInTargetBox},
    {"getStoredScoreFor", 1, "(team)", &getStoredScoreFor},
    {"getHeldBoxesFor", 1, "(team)", &getHeldBoxesFor},
    {"getStoredEscapedScoreFor", 1, "(index)", &getStoredEscapedScoreFor},
    {"getNUnclaimedBoxes", 0, "()", &getNUnclaimedBoxes},
    {"haveVisedAnEnemy", 0, "()", &haveVisedAnEnemy},
    {"GetTopMatchStats", 0, "()", &getTopMatchStats},
};

}  // namespace

// Above 1 when m_teamLevel2 is the higher level, below 1 when it is the lower; invert swaps the
// two views. Levels 10 and 55 differ by 45, which gives 1.3, or 0.7 inverted.
float VorskManager::getScoreMultiplier(bool invert) const {
  // Widened to 64 bits first, so that neither the subtraction nor the sign change can overflow for
  // extreme levels.
  const std::int64_t difference =
      (static_cast<std::int64_t>(m_teamLevel2) - m_teamLevel1) * (invert ? -1 : 1);
  const std::int64_t size = difference < 0 ? -difference : difference;
  // Each bound belongs to the next step: a gap of 19 gives 1.0, a gap of 20 already 1.1 or 0.9.
  if (size < 20) return 1.0f;
  const bool ahead = difference > 0;
  if (size < 40) return ahead ? 1.1f : 0.9f;
  if (size < 80) return ahead ? 1.3f : 0.7f;
  if (size < 160) return ahead ? 1.5f : 0.5f;
  // From a gap of 160 on, the factors no longer mirror each other around 1: 2.0 against 0.1.
  return ahead ? 2.0f : 0.1f;
}

CONSOLE_FILE_STEP(scoringRowsStep, registerConsoleRows(kScoringRows));

// For a console method argv[1] is the object, so the first script argument is argv[2] and the
// count of 3 includes the name and the object.
CONSOLE_METHOD(VorskManager, GetCurrentTeamScoreMultipier, float, 3, 3, "(invert)") {
  return object->getScoreMultiplier(Con::toBool(argv[2]));
}

CONSOLE_METHOD(VorskManager, SwitchCurrentTeamLevels, void, 2, 2, "()") {
  object->switchTeamLevels();
}
