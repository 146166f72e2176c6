// The console functions that find the match encounter's triggers by name or
// name prefix (the rectangle as "x y w h"), and the deploy-zone test.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

// Answers script questions about the encounter's named zones. The lookup functions go from the
// match to its encounter, find one trigger and pass it to rectText, which turns a missing
// encounter or trigger into empty text. pointInDeployZoneFor parses its arguments and leaves the
// test to VorskManager::isPointInDeployZone, defined here too, which scans the triggers itself.
// The rows of kTriggerRows tie script names to handlers.
CONSOLE_FILE(Con::registerTriggerConsoleFunctions);

namespace {

// A trigger time within this of it means the zone has no time.
constexpr float kNoTriggerTime = -11.1f;
// A start time from about -12.1 to -10.1 therefore counts as no time, while a start time of 0 does
// not.
constexpr float kNoTimeTolerance = 1.0f;

const Encounter* encounter() {
  VorskManager* m = VorskManager::getInstance();
  return m != nullptr ? m->getEncounter() : nullptr;
}

const char* rectText(const Trigger* trigger) {
  // The leading :: reaches the global overload for a rectangle, which this function's own name
  // would otherwise hide.
  return trigger != nullptr ? ::rectText(trigger->rect) : "";
}

const char* getTriggerByName(int, const char** argv) {
  const Encounter* e = encounter();
  return rectText(e != nullptr ? e->findTriggerByName(argv[1]) : nullptr);
}

const char* getTriggerByNameOrPrefix(int, const char** argv) {
  const Encounter* e = encounter();
  if (e == nullptr) return "";
  const Trigger* trigger = e->findTriggerByName(argv[1]);
  // An exact name wins over a prefix, so "zone1" gives that trigger even when a "zone10" exists.
  return rectText(trigger != nullptr ? trigger : e->findTriggerWithPrefix(argv[1]));
}

const char* getFirstTriggerWithPrefix(int, const char** argv) {
  const Encounter* e = encounter();
  return rectText(e != nullptr ? e->findTriggerWithPrefix(argv[1]) : nullptr);
}

const char* pointInDeployZoneFor(int, const char** argv) {
  std::int32_t side = 0;
  float x = 0.0f;
  float y = 0.0f;
  // An unreadable number gives empty text, which a script can tell apart from a false answer.
  if (!readIntArgument(argv[0], argv[1], side) || !readFloatArgument(argv[0], argv[2], x) ||
      !readFloatArgument(argv[0], argv[3], y))
    return "";
  VorskManager* m = VorskManager::getInstance();
  return Con::getBoolArg(m != nullptr && m->isPointInDeployZone(side, x, y));
}

const ConsoleRow kTriggerRows[] = {
    {"getTriggerByName", 1, "(name)", &getTriggerByName},
    {"getTriggerByNameOrPrefix", 1, "(name)", &getTriggerByNameOrPrefix},
    {"getFirstTriggerWithPrefix", 1, "(prefix)", &getFirstTriggerWithPrefix},
    {"pointInDeployZoneFor", 3, "(team, x, y)", &pointInDeployZoneFor},
};

}  // namespace

bool VorskManager::isPointInDeployZone(std::int32_t side, float x, float y) const {
  const char* prefix = side == 1 ? "deploy1" : side == 2 ? "deploy2" : nullptr;
  if (prefix == nullptr || m_encounter == nullptr) return false;
  const std::size_t length = std::strlen(prefix);
  for (const Trigger* trigger : m_encounter->getTriggers()) {
    // Only the first seven characters are compared, case included: "deploy1b" belongs to side 1,
    // "Deploy1" does not.
    if (trigger->name == nullptr || std::strncmp(trigger->name, prefix, length) != 0) continue;
    if (std::fabs(trigger->startTime - kNoTriggerTime) > kNoTimeTolerance) continue;
    if (trigger->rect.containsStrictly(x, y)) return true;
  }
  return false;
}

CONSOLE_FILE_STEP(triggerRowsStep, registerConsoleRows(kTriggerRows));
