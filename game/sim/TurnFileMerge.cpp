#include "game/sim/TurnFileMerge.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Plan.h"
#include "game/units/Player.h"

namespace {

// Moves the entries that pass the test from one list to the other, leaving
// the rest where they were.
template <typename T, typename Test>
void moveWhere(std::vector<T*>& from, std::vector<T*>& to, Test test) {
  std::vector<T*> kept;
  for (T* item : from) {
    if (test(item)) {
      to.push_back(item);
    } else {
      kept.push_back(item);
    }
  }
  from.swap(kept);
}

// A unit's side-unit flag comes from its attribute string whenever it is
// built from a file, so a unit that stops being a side unit needs its
// attribute option (the third '*'-separated field) made neutral as well;
// the other fields keep their meaning.
void stopBeingSideUnit(Player& unit) {
  unit.sideUnit = 0;
  const std::string attributes = unit.attributeString ? unit.attributeString : "";
  std::size_t start = 0;
  for (int field = 0; field < 2; ++field) {
    start = attributes.find('*', start);
    if (start == std::string::npos) return;
    ++start;
  }
  std::size_t end = attributes.find('*', start);
  if (end == std::string::npos) end = attributes.size();
  if (!hasPrefixNoCase(attributes.c_str() + start, "sideUnit")) return;
  const std::string neutral = attributes.substr(0, start) + "none" + attributes.substr(end);
  unit.attributeString = StringTable::insert(neutral.c_str());
}

bool isSecondCoopPlayer(const Player& unit) {
  return unit.coopLocked != 0 && unit.coopLockId == 2;
}

// The units: side 1's from A, side 2's from B. A side unit of side 1 is
// taken from A when it shows its plan, when its side ends by the merged
// turn's start, or when B holds the same unit with a plan no longer than
// A's (both then stop being side units). With collating, side 1's second
// co-op player plans in B.
void mergeUnits(Encounter& a, Encounter& b, Encounter& merged, bool collate) {
  const auto cancelled = [&](const Player& unit) {
    return unit.cancelSideAtTime != 0 &&
           static_cast<float>(unit.cancelSideTime) <= merged.turnStartTime;
  };
  moveWhere(a.getPlayerEntries(), merged.getPlayerEntries(), [&](EncounterPlayerEntry* entry) {
    Player& unit = *entry->unit;
    if (unit.getTeam() != 1) return false;
    if (collate && isSecondCoopPlayer(unit)) return false;
    if (unit.sideUnit == 0 || unit.sideShowPlan != 0 || cancelled(unit)) return true;
    for (EncounterPlayerEntry* other : b.getPlayerEntries()) {
      if (other->unit->getId() != unit.getId()) continue;
      if (other->plan->edges.Count() > entry->plan->edges.Count()) continue;
      stopBeingSideUnit(unit);
      stopBeingSideUnit(*other->unit);
      return true;
    }
    return false;
  });
  moveWhere(b.getPlayerEntries(), merged.getPlayerEntries(), [&](EncounterPlayerEntry* entry) {
    const Player& unit = *entry->unit;
    return unit.getTeam() == 2 || (collate && unit.getTeam() == 1 && isSecondCoopPlayer(unit)) ||
           (unit.sideUnit != 0 && unit.sideShowPlan == 0);
  });
}

}  // namespace

bool mergeEncounters(qvl::Stream_c& first, qvl::Stream_c& second, qvl::Stream_c& output,
                     const char* infoText, bool collate, std::int32_t kind, std::string* error) {
  (void)kind;  // both inputs are read as side encounters whatever the kind
  std::string why;
  Encounter a;
  first.Seek(0, qvl::Stream_c::kSeekStart);
  if (!a.read(first, false, false, true, &why)) {
    if (error) *error = "the first turn: " + why;
    return false;
  }
  Encounter b;
  second.Seek(0, qvl::Stream_c::kSeekStart);
  if (!b.read(second, false, false, true, &why)) {
    if (error) *error = "the second turn: " + why;
    return false;
  }
  Encounter merged;
  merged.name = StringTable::insert(infoText ? infoText : "");
  merged.randomSeed = a.randomSeed;
  merged.mirrored = a.mirrored;
  merged.turnLength = a.turnLength;
  merged.turnStartTime =
      collate ? std::max(a.turnStartTime, b.turnStartTime) + a.turnLength : a.turnStartTime;
  mergeUnits(a, b, merged, collate);
  moveWhere(a.getSplits(), merged.getSplits(), [](Plan* p) { return p->team == 1; });
  moveWhere(b.getSplits(), merged.getSplits(), [](Plan* p) { return p->team == 2; });
  moveWhere(a.getTriggers(), merged.getTriggers(),
            [](Trigger* t) { return t->team == 1 || t->team == 0; });
  moveWhere(b.getTriggers(), merged.getTriggers(), [](Trigger* t) { return t->team == 2; });
  // A's world objects and rooms stay with the match, as its walls do.
  moveWhere(a.getWorldObjects(), merged.getWorldObjects(), [](WorldObject*) { return true; });
  merged.getRooms() = a.getRooms();
  merged.getWalls().copyFrom(a.getWalls());
  if (!merged.writeToStream(output)) {
    if (error) *error = "the merged encounter could not be written";
    return false;
  }
  return true;
}

bool mergeTurnFiles(const char* firstPath, const char* secondPath, const char* outputPath,
                    const char* infoText, bool collate, std::int32_t kind, std::string* error) {
  std::unique_ptr<qvl::Stream_c> first(Encounter::loadFrom(firstPath));
  if (!first) {
    if (error) *error = std::string(firstPath ? firstPath : "") + ": cannot be opened";
    return false;
  }
  std::unique_ptr<qvl::Stream_c> second(Encounter::loadFrom(secondPath));
  if (!second) {
    if (error) *error = std::string(secondPath ? secondPath : "") + ": cannot be opened";
    return false;
  }
  qvl::StringStream_c merged;
  if (!mergeEncounters(*first, *second, merged, infoText, collate, kind, error)) return false;
  if (!saveEncounterBytes(outputPath, merged.GetData(), static_cast<std::int32_t>(merged.GetSize()),
                          false)) {
    if (error) *error = std::string(outputPath ? outputPath : "") + ": cannot be written";
    return false;
  }
  return true;
}
