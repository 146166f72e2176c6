// The scripts' entries to the placement and generation operations of an
// encounter: start-zone placement, target boxes and spawn zones.
#include <sstream>
#include <string>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"

// Each ScriptEncounter method works on the Encounter its object holds and does nothing when there
// is none; the plain function does the same with the live manager's encounter. Both
// addRandomSpawnZones entries share addSpawnZones, which expects the script's own arguments from
// index 0.
CONSOLE_FILE(Con::registerPlacementConsoleMethods);

namespace {

// Splits at runs of whitespace, so "a  b" gives two words and a blank text gives an empty list.
std::vector<std::string> words(const char* text) {
  std::vector<std::string> list;
  std::istringstream in(text);
  for (std::string word; in >> word;) list.push_back(word);
  return list;
}

// (count, name1, twoTeams, name2, opposite); opposite counts only for one zone.
void addSpawnZones(Encounter& encounter, const char** argv) {
  const std::int32_t count = Con::toInt(argv[0]);
  // The call takes twoTeams before the names, unlike the script order. With count 2, opposite is
  // passed as false whatever the script gave.
  encounter.addRandomSpawnZones(count, Con::toBool(argv[2]), argv[1], argv[3],
                                Con::toBool(argv[4]) && count == 1);
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, putUnitsInStartZones, void, 2, 2, "()") {
  if (Encounter* encounter = object->getEncounter())
    encounter->putUnitsInZones({"start1"}, {"start2"});
}

CONSOLE_METHOD(ScriptEncounter, putUnitsInZones, void, 4, 4, "(team1Prefixes, team2Prefixes)") {
  if (Encounter* encounter = object->getEncounter())
    encounter->putUnitsInZones(words(argv[2]), words(argv[3]));
}

// Both script arguments must be present but are not read; the count is always 5.
CONSOLE_METHOD(ScriptEncounter, addRandomTargetBoxes, void, 4, 4, "(ignored, ignored)") {
  if (Encounter* encounter = object->getEncounter()) encounter->addRandomTargetBoxes(5);
}

CONSOLE_METHOD(ScriptEncounter, addRandomTargetBoxesEx, void, 5, 5, "(ignored, ignored, count)") {
  if (Encounter* encounter = object->getEncounter())
    encounter->addRandomTargetBoxes(Con::toInt(argv[4]));
}

CONSOLE_METHOD(ScriptEncounter, addRandomSpawnZones, void, 7, 7,
               "(count, name1, twoTeams, name2, opposite)") {
  // Skips the method name and the object, leaving five arguments of the seven.
  if (Encounter* encounter = object->getEncounter()) addSpawnZones(*encounter, argv + 2);
}

CONSOLE_FUNCTION(addRandomSpawnZones, void, 6, 6, "(count, name1, twoTeams, name2, opposite)") {
  VorskManager* manager = VorskManager::getInstance();
  // A plain function has no object argument, so only its name is skipped.
  if (manager != nullptr && manager->getEncounter() != nullptr)
    addSpawnZones(*manager->getEncounter(), argv + 1);
}
