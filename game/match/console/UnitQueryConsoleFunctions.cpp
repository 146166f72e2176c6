// The console functions mission and game-mode scripts ask about the units of
// the live world: how many a side still has, which stand in a zone, where a
// named unit is, which zones a side holds. All read the match's current world
// and its encounter's triggers; only "setUnitTTA" and
// "setUnitDeathDoesntEraseSignals" write, one field of one unit.
//
// A unit is in play while alive, or dead but still carrying a collected box
// (it left through an exit with boxes); targetable when neither untargetable
// flag is set; activated when it stands strictly inside the game zone.
// Without a match or a current world every function gives its empty value.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

// Turns script arguments into a pass over the live units and returns the answer as console text.
// Handlers that take numbers parse them first and give empty text when that fails; they then take
// a fresh list from units() or the zones from triggers(), filter with the small predicates and
// format the result. No unit list is kept between calls, so an index into it holds only while the
// world's list stays the same. The counting, id-test and extreme handlers are templates, so one
// body serves several rows of kUnitQueryRows.
CONSOLE_FILE(Con::registerUnitQueryConsoleFunctions);

namespace {

// Both limits are lengths in characters of the joined text, separators included, not numbers of
// units.
constexpr std::size_t kUnitListLimit = 255;
constexpr std::size_t kUnitIdListLimit = 63;

VorskManager* manager() {
  return VorskManager::getInstance();
}


// The result points at the encounter's own list, so it is borrowed and must not outlive the
// encounter. Null means there is no match or no encounter, which callers must tell apart from an
// empty list.
const std::vector<Trigger*>* triggers() {
  VorskManager* m = manager();
  const Encounter* encounter = m != nullptr ? m->getEncounter() : nullptr;
  return encounter != nullptr ? &encounter->getTriggers() : nullptr;
}

// The current world's units as players; empty without a world.
std::vector<Player*> units() {
  std::vector<Player*> list;
  if (WorldState* world = currentMatchWorld()) {
    list.reserve(world->getUnits().size());
    // The cast is unchecked: it relies on the world's unit list holding nothing but Player
    // objects. The new vector copies pointers only, and the world's objects stay where they are.
    for (WorldObject* object : world->getUnits()) list.push_back(static_cast<Player*>(object));
  }
  return list;
}

bool isInPlay(const Player& unit) {
  return unit.alive != 0 || unit.hasEscapedWithBoxes();
}

bool isTargetable(const Player& unit) {
  return unit.untargetable == 0 && unit.untargetableByUnsideUnits == 0;
}

// The test uses the unit's position as a single point, and a point exactly on the zone's edge is
// outside.
bool isInside(const Player& unit, const Trigger& trigger) {
  const Vec2 at = unit.getPosition();
  return trigger.rect.containsStrictly(at.x, at.y);
}

// Without a game zone no unit is activated, so the counts built on this test come out as 0.
bool isActivated(const Player& unit) {
  const Trigger* zone = manager() != nullptr ? manager()->getGameZone() : nullptr;
  return zone != nullptr && isInside(unit, *zone);
}

// Compares string table entries by pointer, not by text, so typeName must come from
// StringTable::insert; an ordinary string with the same letters would not match.
bool isOfType(const Player& unit, StringTableEntry typeName) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && data->name == typeName;
}

// Side 0 stands for every side.
bool isOfSide(const Player& unit, std::int32_t side) {
  return side == 0 || unit.getTeam() == side;
}

// The answer of the position functions when no unit fits. It differs from the empty text they
// return for an unreadable number.
const char* noPosition() {
  return pointText(-1.0f, -1.0f);
}

// Looks up by unit id, which is not the place in the world's list that unitAtIndex takes. The cast
// keeps a null result null, so callers test for it.
Player* unitWithId(std::int32_t id) {
  VorskManager* m = manager();
  return m != nullptr ? static_cast<Player*>(m->getUnitById(id)) : nullptr;
}

// --- Counts -----------------------------------------------------------------

template <bool (*Counts)(const Player&)>
const char* countForSide(int, const char** argv) {
  // The predicate is a template argument, so each row of the table gets its own plain function
  // pointer. The side must match exactly: 0 counts units whose team is 0 and does not stand for
  // every side as in isOfSide.
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  std::int32_t count = 0;
  for (const Player* unit : units()) {
    if (unit->getTeam() == side && Counts(*unit)) ++count;
  }
  return Con::getIntArg(count);
}

bool inPlayTargetable(const Player& unit) {
  return isInPlay(unit) && isTargetable(unit);
}
// Narrows inPlayTargetable to the game zone. A dead unit that left with boxes still counts here if
// its position lies inside the zone, unlike in activatedAliveTargetable.
bool activatedInPlayTargetable(const Player& unit) {
  return isActivated(unit) && inPlayTargetable(unit);
}
// Has no game zone test, so units waiting outside it are counted too, and it ignores the
// untargetableByUnsideUnits flag.
bool inPlayNotUntargetable(const Player& unit) {
  return isInPlay(unit) && unit.untargetable == 0;
}
// Asks for a living unit, so one that escaped with boxes drops out of this count.
bool activatedAliveTargetable(const Player& unit) {
  return isActivated(unit) && unit.alive != 0 && isTargetable(unit);
}
// Leaves out both side units and friendly AI units; either flag alone is enough to exclude a unit.
bool nonSideInPlayTargetable(const Player& unit) {
  return inPlayTargetable(unit) && unit.sideUnit == 0 && unit.friendlyAI == 0;
}
// Being a hostage is a property of the unit's type data, so a unit without data is never counted.
// Targetability plays no part.
bool hostageInPlay(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return isInPlay(unit) && data != nullptr && data->isHostage;
}

// Counts the whole list, dead and untargetable units included, so its result is also the upper
// bound of the indexes that unitAtIndex accepts.
const char* getNUnits(int, const char**) {
  WorldState* world = currentMatchWorld();
  return Con::getIntArg(world != nullptr ? static_cast<std::int32_t>(world->getUnits().size()) : 0);
}

const char* getNUnitsForTeamOfType(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  VorskManager* m = manager();
  const PlayerData* type = m != nullptr ? m->findPlayerData(argv[2]) : nullptr;
  // An unknown type is logged and counted as 0, and a missing match takes the same path. An
  // unreadable side gives empty text instead.
  if (type == nullptr) {
    logConsoleRefusal(argv[0], std::string("could not find db: ") + argv[2]);
    return Con::getIntArg(0);
  }
  std::int32_t count = 0;
  for (const Player* unit : units()) {
    // Types are compared by the address of their data, which works because the lookup and the
    // units refer to the same PlayerData objects.
    if (unit->getTeam() == side && inPlayTargetable(*unit) && unit->getPlayerData() == type)
      ++count;
  }
  return Con::getIntArg(count);
}

const char* getNHostagesRescued(int, const char**) {
  WorldState* world = currentMatchWorld();
  // -1 marks a missing world, so a script can tell it from a world where no hostage has been
  // rescued yet.
  return Con::getIntArg(world != nullptr ? world->hostagesRescued : -1);
}

const char* getNHostagesKilled(int, const char**) {
  WorldState* world = currentMatchWorld();
  return Con::getIntArg(world != nullptr ? world->hostagesKilled : -1);
}

// --- Zone tests -------------------------------------------------------------

// Some trigger matching the prefix holds an alive unit of the side that the
// filter accepts.
template <typename Filter>
bool aliveUnitInMatchingTrigger(std::int32_t side, const char* prefix, Filter accepts) {
  const std::vector<Trigger*>* list = triggers();
  if (list == nullptr) return false;
  // Built once before the loops, since units() makes a new vector at each call and several
  // triggers may match.
  const std::vector<Player*> all = units();
  for (const Trigger* trigger : *list) {
    if (!hasPrefixNoCase(trigger->name, prefix)) continue;
    for (const Player* unit : all) {
      if (unit->alive != 0 && isOfSide(*unit, side) && accepts(*unit) && isInside(*unit, *trigger))
        return true;
    }
  }
  return false;
}

// The filter drops only units that are both side units and untargetable; a side unit that can be
// targeted, or an untargetable one that is no side unit, still counts. A true third argument lets
// all of them through.
const char* unitInTrigger(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  const bool includeSideUntargetable = Con::toBool(argv[3]);
  return Con::getBoolArg(aliveUnitInMatchingTrigger(side, argv[2], [&](const Player& unit) {
    return includeSideUntargetable || unit.sideUnit == 0 || unit.untargetable == 0;
  }));
}

const char* unitTypeInTrigger(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  // Interned once before the search so that isOfType can compare pointers.
  const StringTableEntry typeName = StringTable::insert(argv[2]);
  return Con::getBoolArg(aliveUnitInMatchingTrigger(
      side, argv[3], [&](const Player& unit) { return isOfType(unit, typeName); }));
}

const char* unitNameInTrigger(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  const StringTableEntry unitName = StringTable::insert(argv[2]);
  return Con::getBoolArg(aliveUnitInMatchingTrigger(side, argv[3], [&](const Player& unit) {
    // An unnamed unit is ruled out first, and the names are then compared as string table
    // pointers.
    return unit.secondName != nullptr && unit.secondName == unitName;
  }));
}

// Searches for a counterexample: one living unit of the side outside one matching trigger makes it
// false. With two separate matching zones, a unit standing in the first is outside the second, so
// the answer is false. With no matching trigger, or no living unit of the side, nothing
// contradicts it and the answer is true.
const char* allUnitsInTrigger(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  const std::vector<Trigger*>* list = triggers();
  if (list == nullptr) return Con::getBoolArg(true);
  const std::vector<Player*> all = units();
  for (const Trigger* trigger : *list) {
    if (!hasPrefixNoCase(trigger->name, argv[2])) continue;
    for (const Player* unit : all) {
      if (unit->alive != 0 && isOfSide(*unit, side) && !isInside(*unit, *trigger))
        return Con::getBoolArg(false);
    }
  }
  return Con::getBoolArg(true);
}

// Takes one trigger by name instead of trying each that shares a prefix, and does not ask whether
// the unit is alive.
const char* unitIdIsInZone(int, const char** argv) {
  std::int32_t id = 0;
  if (!readIntArgument(argv[0], argv[1], id)) return "";
  const Player* unit = unitWithId(id);
  VorskManager* m = manager();
  const Trigger* trigger =
      m != nullptr ? m->findTriggerByName(StringTable::insert(argv[2])) : nullptr;
  return Con::getBoolArg(unit != nullptr && trigger != nullptr && isInside(*unit, *trigger));
}

// --- Positions ----------------------------------------------------------------

const char* unitTypePos(int, const char** argv) {
  const StringTableEntry typeName = StringTable::insert(argv[1]);
  // The first living unit in the world's order decides when several share the type, whatever side
  // it is on.
  for (const Player* unit : units()) {
    if (unit->alive != 0 && isOfType(*unit, typeName))
      return pointText(unit->getPosition().x, unit->getPosition().y);
  }
  return noPosition();
}

const char* unitNamePos(int, const char** argv) {
  const StringTableEntry unitName = StringTable::insert(argv[1]);
  for (const Player* unit : units()) {
    if (unit->alive != 0 && unit->secondName != nullptr && unit->secondName == unitName)
      return pointText(unit->getPosition().x, unit->getPosition().y);
  }
  return noPosition();
}

// The number is the unit's place in its team as the match reckons it, not its id and not its index
// in the world's list.
const char* unitNumberPos(int, const char** argv) {
  std::int32_t side = 0;
  std::int32_t number = 0;
  if (!readIntArgument(argv[0], argv[1], side) || !readIntArgument(argv[0], argv[2], number))
    return "";
  for (const Player* unit : units()) {
    if (unit->alive != 0 && unit->getTeam() == side &&
        manager()->getUnitNumberInTeam(*unit) == number)
      return pointText(unit->getPosition().x, unit->getPosition().y);
  }
  return noPosition();
}

// Gives the position of a dead unit as well, unlike the lookups by type, name and number.
const char* getUnitIdPos(int, const char** argv) {
  std::int32_t id = 0;
  if (!readIntArgument(argv[0], argv[1], id)) return "";
  const Player* unit = unitWithId(id);
  return unit != nullptr ? pointText(unit->getPosition().x, unit->getPosition().y) : noPosition();
}

// --- Per-unit access ------------------------------------------------------------

const char* findUnitIDByName(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[2], side)) return "";
  const StringTableEntry unitName = StringTable::insert(argv[1]);
  for (const Player* unit : units()) {
    if (unit->secondName != nullptr && unit->secondName == unitName &&
        (side == -1 || unit->getTeam() == side))
      return Con::getIntArg(unit->getId());
  }
  return Con::getIntArg(-1);
}

// An unknown id answers false for each test, so false from unitIdIsAlive may mean a dead unit or
// no unit at all.
template <bool (*Test)(const Player&)>
const char* unitIdTest(int, const char** argv) {
  std::int32_t id = 0;
  if (!readIntArgument(argv[0], argv[1], id)) return "";
  const Player* unit = unitWithId(id);
  return Con::getBoolArg(unit != nullptr && Test(*unit));
}

bool isAlive(const Player& unit) {
  return unit.alive != 0;
}
bool isSideUnit(const Player& unit) {
  return unit.sideUnit != 0;
}
// Serves the row unitIdIsActivated, which thus reads the hidden flag, whereas isActivated tests
// the game zone.
bool isShown(const Player& unit) {
  return unit.hidden == 0;
}

const char* setUnitDeathDoesntEraseSignals(int, const char** argv) {
  std::int32_t id = 0;
  if (!readIntArgument(argv[0], argv[1], id)) return "";
  // The flag is stored as 1 or 0, and an unknown id is passed over without a log line.
  if (Player* unit = unitWithId(id)) unit->deathKeepsSignals = Con::toBool(argv[2]) ? 1 : 0;
  return "";
}

// The unit at that place of the world's list, or null (logged when the index
// is not a number).
Player* unitAtIndex(const char* function, const char* text, bool* refused) {
  std::int32_t index = 0;
  *refused = !readIntArgument(function, text, index);
  const std::vector<Player*> all = units();
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // number. Null with refused still false means the index was a number but out of range: with 5
  // units, 0 to 4 are valid.
  if (*refused || index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
  return all[static_cast<std::size_t>(index)];
}

const char* getUnitTeam(int, const char** argv) {
  bool refused = false;
  const Player* unit = unitAtIndex(argv[0], argv[1], &refused);
  // Only text that is not a number gives an empty answer; an index out of range gives team 0.
  if (refused) return "";
  return Con::getIntArg(unit != nullptr ? unit->getTeam() : 0);
}

const char* setUnitTTA(int, const char** argv) {
  float milliseconds = 0.0f;
  // The time is parsed before the unit is looked up, so a bad time leaves the unit untouched.
  if (!readFloatArgument(argv[0], argv[2], milliseconds)) return "";
  bool refused = false;
  if (Player* unit = unitAtIndex(argv[0], argv[1], &refused)) unit->timeToAim = milliseconds;
  return "";
}

// --- Extremes -------------------------------------------------------------------

template <bool Leftmost>
const char* farthestUnitX(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  if (currentMatchWorld() == nullptr) return Con::getIntArg(-1);
  // Starts beyond the far end of the search so that the first living unit replaces it. If the side
  // has none, this start value itself is returned: 1000000 for leftmost, -1000000 for rightmost.
  float x = Leftmost ? 1000000.0f : -1000000.0f;
  for (const Player* unit : units()) {
    if (unit->alive == 0 || unit->getTeam() != side) continue;
    const float ux = unit->getPosition().x;
    if (Leftmost ? ux < x : ux > x) x = ux;
  }
  // Rounds toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
  return Con::getIntArg(static_cast<std::int32_t>(std::trunc(x)));
}

// --- Lists ------------------------------------------------------------------------

// Joins the texts with the separator: cut at the limit, or with wholeItems
// before the first item that does not fit whole.
const char* joinedList(const std::vector<std::string>& items, const char* separator,
                       std::size_t limit, bool wholeItems) {
  std::string text;
  for (const std::string& item : items) {
    const std::string next = text.empty() ? item : text + separator + item;
    // With limit 255, a text of 250 characters and an item of 10 make 261 with the separator; the
    // cut keeps the separator and 4 characters of the item. With wholeItems and limit 63, a text
    // of 61 and the id "42" make 64, so the id is left out. Either way the loop ends, and later,
    // shorter items are not tried.
    if (next.size() > limit) {
      if (!wholeItems) text = next.substr(0, limit);
      break;
    }
    text = next;
  }
  return Con::copyToReturnBuffer(text);
}

// A tab is the default, since a type or unit name may itself contain spaces.
const char* separatorFor(const char* text) {
  return Con::toBool(text) ? " " : "\t";
}

const char* getTeamUnitString(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  std::vector<std::string> names;
  for (const Player* unit : units()) {
    const PlayerData* data = unit->getPlayerData();
    // Lists targetable units only, while the name and id lists take untargetable ones too, so
    // entries at the same place in two lists need not belong to the same unit.
    if (unit->getTeam() == side && inPlayTargetable(*unit) && data != nullptr && data->name)
      names.emplace_back(data->name);
  }
  return joinedList(names, separatorFor(argv[2]), kUnitListLimit, false);
}

const char* getTeamUnitNamesString(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  std::vector<std::string> names;
  for (const Player* unit : units()) {
    // Units with no name or an empty one are skipped, so the list can be shorter than the id list
    // for the same side.
    if (unit->getTeam() == side && isInPlay(*unit) && unit->secondName != nullptr &&
        *unit->secondName != '\0')
      names.emplace_back(unit->secondName);
  }
  return joinedList(names, separatorFor(argv[2]), kUnitListLimit, false);
}

const char* getTeamUnitIdString(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  std::vector<std::string> ids;
  for (const Player* unit : units()) {
    if (unit->getTeam() == side && isInPlay(*unit)) ids.push_back(std::to_string(unit->getId()));
  }
  // Ids are kept whole because a cut one, such as "12" from "123", would read as the id of another
  // unit.
  return joinedList(ids, separatorFor(argv[2]), kUnitIdListLimit, true);
}

// --- Zone ownership ---------------------------------------------------------------

const char* getOwnedTriggers(int, const char** argv) {
  std::int32_t owned[2] = {0, 0};
  if (const std::vector<Trigger*>* list = triggers()) {
    const std::vector<Player*> all = units();
    for (const Trigger* trigger : *list) {
      if (!hasPrefixNoCase(trigger->name, argv[1])) continue;
      bool held[2] = {false, false};
      for (const Player* unit : all) {
        const std::int32_t side = unit->getTeam();
        // Teams other than 1 and 2 neither hold a zone nor contest it. The team number is moved
        // down by one to index the array.
        if ((side == 1 || side == 2) && isInside(*unit, *trigger)) held[side - 1] = true;
      }
      // A zone counts only for a side that is in it alone; one with both sides inside, or neither,
      // adds to no total.
      if (held[0] && !held[1]) ++owned[0];
      if (held[1] && !held[0]) ++owned[1];
    }
  }
  // Two 32-bit numbers take at most 11 characters each, so with the space and the end mark 24 of
  // the 32 bytes are enough.
  char* buffer = Con::allocateReturnBuffer(32);
  std::snprintf(buffer, 32, "%i %i", owned[0], owned[1]);
  return buffer;
}

// The number in each row counts the script's arguments without the function name in argv[0], so 2
// means that argv[1] and argv[2] may be read. Handlers do not check it themselves, so a handler
// that reads a further argument needs its row changed as well.
const ConsoleRow kUnitQueryRows[] = {
    {"getNUnits", 0, "()", &getNUnits},
    {"getNUnitsForTeam", 1, "(team)", &countForSide<&inPlayTargetable>},
    {"getNActivatedUnitsForTeam", 1, "(team)", &countForSide<&activatedInPlayTargetable>},
    {"getNActivatedUnitsForTeamIncludingReinforcements", 1, "(team)",
     &countForSide<&inPlayNotUntargetable>},
    {"getNActiveUnitsForTeam", 1, "(team)", &countForSide<&activatedAliveTargetable>},
    {"getNNonSideUnitsForTeam", 1, "(team)", &countForSide<&nonSideInPlayTargetable>},
    {"getNUnitsForTeamOfType", 2, "(team, unittype)", &getNUnitsForTeamOfType},
    {"getNHostagesForTeam", 1, "(team)", &countForSide<&hostageInPlay>},
    {"getNHostagesRescued", 0, "()", &getNHostagesRescued},
    {"getNHostagesKilled", 0, "()", &getNHostagesKilled},
    {"unitInTrigger", 3, "team, trigger, include side untargettable units", &unitInTrigger},
    {"unitTypeInTrigger", 3, "team, unittype, trigger", &unitTypeInTrigger},
    {"unitNameInTrigger", 3, "team, unitname, trigger", &unitNameInTrigger},
    {"allUnitsInTrigger", 2, "team, trigger", &allUnitsInTrigger},
    {"unitIdIsInZone", 2, "(unitId, triggerName)", &unitIdIsInZone},
    {"unitTypePos", 1, "team, unittype, trigger", &unitTypePos},
    {"unitNamePos", 1, "team, unitname, trigger", &unitNamePos},
    {"unitNumberPos", 2, "team, unitnumber", &unitNumberPos},
    {"getUnitIdPos", 1, "(unitId)", &getUnitIdPos},
    {"findUnitIDByName", 2, "(unitName, team)", &findUnitIDByName},
    {"unitIdIsAlive", 1, "(unitId)", &unitIdTest<&isAlive>},
    {"unitIdIsSideUnit", 1, "(unitId)", &unitIdTest<&isSideUnit>},
    {"unitIdIsActivated", 1, "(unitId)", &unitIdTest<&isShown>},
    {"setUnitDeathDoesntEraseSignals", 2, "(unitId, flag)", &setUnitDeathDoesntEraseSignals},
    {"getUnitTeam", 1, "(index)", &getUnitTeam},
    {"setUnitTTA", 2, "(index, milliseconds)", &setUnitTTA},
    {"getFarthestLeftUnitX", 1, "(team)", &farthestUnitX<true>},
    {"getFarthestRightUnitX", 1, "(team)", &farthestUnitX<false>},
    {"getTeamUnitString", 2, "(team, spaceSeparated)", &getTeamUnitString},
    {"getTeamUnitNamesString", 2, "(team, spaceSeparated)", &getTeamUnitNamesString},
    {"getTeamUnitIdString", 2, "(team, spaceSeparated)", &getTeamUnitIdString},
    {"getOwnedTriggers", 1, "trigger", &getOwnedTriggers},
};

}  // namespace

CONSOLE_FILE_STEP(unitQueryRowsStep, registerConsoleRows(kUnitQueryRows));
