// The scripts' tickers: defining one from a list of values, and giving a
// trigger a new flash ticker.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/encounter/Trigger.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

CONSOLE_FILE(Con::registerTickerConsoleFunctions);

namespace {

// The numbers of the text, separated by spaces, tabs or line ends; false at
// the first word that is no finite number.
bool readValues(const char* text, std::vector<float>& out) {
  const char* p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (*p == '\0') return true;
    char* end = nullptr;
    const float value = std::strtof(p, &end);
    if (end == p || !std::isfinite(value) ||
        (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r'))
      return false;
    out.push_back(value);
    p = end;
  }
}

// (name, repeats, values)
const char* addTickerData(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  std::int32_t repeats = 0;
  std::vector<float> values;
  if (manager == nullptr || !readIntArgument(argv[0], argv[2], repeats)) return "";
  if (!readValues(argv[3], values) || values.empty()) {
    logConsoleRefusal(argv[0], std::string("no list of numbers: ") + argv[3]);
    return "";
  }
  manager->getTickers().define(StringTable::insert(argv[1]), repeats, std::move(values));
  return "";
}

// (trigger, ticker): the trigger lets its ticker go and takes a new one of
// the named definition (none when there is no such definition).
const char* giveTriggerFlashTicker(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  Trigger* zone = manager != nullptr ? manager->findTriggerByName(StringTable::insert(argv[1]))
                                     : nullptr;
  if (zone == nullptr) {
    logConsoleRefusal(argv[0], std::string("no trigger named ") + argv[1]);
    return "";
  }
  TickerSet& tickers = manager->getTickers();
  tickers.release(zone->flashTicker);
  zone->flashTicker = tickers.start(StringTable::insert(argv[2]));
  zone->brightnessCurve = zone->flashTicker != nullptr ? &zone->flashTicker->value : nullptr;
  return "";
}

const ConsoleRow kTickerRows[] = {
    {"addTickerData", 3, "(name, repeats, values)", &addTickerData},
    {"giveTriggerFlashTicker", 2, "(trigger, ticker)", &giveTriggerFlashTicker},
};

}  // namespace

CONSOLE_FILE_STEP(tickerRowsStep, registerConsoleRows(kTickerRows));
