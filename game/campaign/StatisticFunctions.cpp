// The scripts' reading of the player's statistics, by name: the name's FNV-1
// hash is the statistic's id, as in "Missions/statistics.xml".
#include "engine/core/string/NameHash.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/StatisticsManager.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerStatisticFunctions);

CONSOLE_GROUP_BEGIN(Statistics, "QVL Statistics functions.");

// (name): the statistic's value; 0 for a name of no statistic.
CONSOLE_FUNCTION(GetStatistic, const char*, 2, 2, "(name)") {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  return Con::getFloatArg(statistics ? statistics->GetStatistic(qvl::hashString(argv[1])) : 0.0);
}

CONSOLE_GROUP_END(Statistics);
