/*
 * Adds kills and losses to the statistics by unit kind and match mode, then works out the
 * favourite kind anew. A match type selects a table column and a unit's class selects a row; count
 * then raises the total and the kind's own row together, overall and for the mode. favouriteKind
 * reads those sums back from the statistics manager, so it has to run after the counting.
 */
#include "game/campaign/KillStatistics.h"

#include <algorithm>
#include <cmath>

#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/encounter/KillLog.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

namespace killstats {

namespace {

// Row 0 holds the kill totals and rows 1 to 7 the kills by kind; rows 8 to 15 repeat this for
// losses. Column 0 is the overall count and columns 1 to 3 are the modes given by modeColumn.
// Kinds 6 and 7 repeat their campaign id in columns 2 and 3, which count does not reach because
// kindOf gives these kinds in the campaign alone.
constexpr std::uint32_t kKillTable[16][4] = {
    {statid::kKillsTotal, statid::kKillsCampaign, statid::kKillsSkirmish, statid::kReportedStatistic1},
    {statid::kKillsKind1, statid::kKillsKind1Campaign, statid::kKillsKind1Skirmish, statid::kReportedStatistic3},
    {statid::kKillsKind2, statid::kKillsKind2Campaign, statid::kKillsKind2Skirmish, statid::kKillsKind2Online},
    {statid::kKillsKind3, statid::kKillsKind3Campaign, statid::kKillsKind3Skirmish, statid::kKillsKind3Online},
    {statid::kKillsKind4, statid::kKillsKind4Campaign, statid::kKillsKind4Skirmish, statid::kKillsKind4Online},
    {statid::kKillsKind5, statid::kKillsKind5Campaign, statid::kKillsKind5Skirmish, statid::kKillsKind5Online},
    {statid::kKillsKind6, statid::kKillsKind6Campaign, statid::kKillsKind6Campaign, statid::kKillsKind6Campaign},
    {statid::kKillsKind7, statid::kKillsKind7Campaign, statid::kKillsKind7Campaign, statid::kKillsKind7Campaign},
    {statid::kLossesTotal, statid::kLossesCampaign, statid::kLossesSkirmish, statid::kReportedStatistic2},
    {statid::kLossesKind1, statid::kLossesKind1Campaign, statid::kLossesKind1Skirmish, statid::kLossesKind1Online},
    {statid::kLossesKind2, statid::kLossesKind2Campaign, statid::kLossesKind2Skirmish, statid::kLossesKind2Online},
    {statid::kLossesKind3, statid::kLossesKind3Campaign, statid::kLossesKind3Skirmish, statid::kLossesKind3Online},
    {statid::kLossesKind4, statid::kLossesKind4Campaign, statid::kLossesKind4Skirmish, statid::kLossesKind4Online},
    {statid::kLossesKind5, statid::kLossesKind5Campaign, statid::kLossesKind5Skirmish, statid::kLossesKind5Online},
    {statid::kLossesKind6, statid::kLossesKind6Campaign, statid::kLossesKind6Campaign, statid::kLossesKind6Campaign},
    {statid::kLossesKind7, statid::kLossesKind7Campaign, statid::kLossesKind7Campaign, statid::kLossesKind7Campaign},
};
// The favourite-kind weights of kinds 1 to 5.
constexpr std::uint32_t kWeights[5] = {statid::kSurvivorsClass2, statid::kSurvivorsClass3, statid::kSurvivorsClass4,
                                       statid::kSurvivorsClass5, statid::kSurvivorsClass6};

constexpr std::int32_t kCampaignMission = 1;
// The row of the loss totals; the losses of kind k are in row 8 + k.
constexpr int kLossRows = 8;
// Unit classes (Player::unitClass) that count for nothing, and the two
// special units of the campaign.
constexpr std::int32_t kUncountedClasses[2] = {6, 7};
constexpr std::int32_t kSpecialClassA = 8;
constexpr std::int32_t kSpecialClassB = 9;

// The mode column of the match, or -1 (a tutorial).
int modeColumn(std::int32_t matchType) {
  // Match types are not column numbers: type 0 goes to column 2, type 1 to column 1.
  switch (matchType) {
    case 1:
      return 1;
    case 0:
      return 2;
    case 3:
      return 3;
    default:
      return -1;
  }
}

// The unit's kind 1..7, or 0 when it counts for nothing.
std::int32_t kindOf(const Player& unit, bool campaign) {
  // Tested before the weapon, so in the campaign a special unit keeps its own kind whatever it
  // carries. In other modes it falls through to its weapon class.
  if (campaign && unit.unitClass == kSpecialClassA) return 6;
  if (campaign && unit.unitClass == kSpecialClassB) return 7;
  // Weapon classes 2 to 6 become kinds 1 to 5.
  const std::int32_t kind = unit.weaponClass - 1;
  return kind >= 1 && kind <= 5 ? kind : 0;
}

// A statistic's value cut to a whole number; 0 for one that is none.
long long truncated(double value) {
  // Casting NaN, an infinity or a value beyond the integer's range is undefined. The clamp to 1e15
  // also leaves ample room for adding three such values; 2.9 becomes 2.
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::clamp(value, -1e15, 1e15));
}

// A campaign loss of kind 3 has totalRow 8 and column 1, and raises [8][0], [11][0], [8][1] and
// [11][1]. kind must be 1 to 7, since 0 would raise the total twice. A negative column raises the
// overall counts alone.
void count(qvl::StatisticsManager_c& statistics, int totalRow, std::int32_t kind, int column) {
  statistics.AddToStatistic(kKillTable[totalRow][0], 1.0);
  statistics.AddToStatistic(kKillTable[totalRow + kind][0], 1.0);
  if (column < 0) return;
  statistics.AddToStatistic(kKillTable[totalRow][column], 1.0);
  statistics.AddToStatistic(kKillTable[totalRow + kind][column], 1.0);
}

}  // namespace

// Gives the statistic id at a place in kKillTable, or 0 for a row or column out of range.
std::uint32_t statisticOf(int row, int column) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return 0;
  return kKillTable[row][column];
}

// ownLoss decides whose kind is counted: the victim's as a loss, otherwise the shooter's as a
// kill. A null shooter counts no kill.
void updateKillStatistics(std::int32_t kind, const Player* shooter, const Player& victim, bool ownLoss) {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  const VorskManager* match = VorskManager::getInstance();
  if (!statistics || !match || !KillLogEntry::isHit(kind)) return;
  const int column = modeColumn(match->getMatchType());
  const bool campaign = match->getMatchType() == kCampaignMission;
  for (std::int32_t uncounted : kUncountedClasses) {
    // An uncounted victim ends the whole update, whoever shot it, and the favourite kind is not
    // stored again either.
    if (victim.unitClass == uncounted) return;
  }
  if (ownLoss) {
    // Kind 0 is skipped here, which keeps count's precondition.
    if (const std::int32_t lost = kindOf(victim, campaign)) count(*statistics, kLossRows, lost, column);
  } else if (shooter) {
    const std::int32_t killer = kindOf(*shooter, campaign);
    // These team tests apply to kills alone; for a loss the caller's ownLoss is taken as given.
    if (killer != 0 && !shooter->isNotOnActiveTeam() && !shooter->isActiveTeamFriendlyAI())
      count(*statistics, 0, killer, column);
  }
  // Must follow the counting, as favouriteKind reads the sums just raised.
  statistics->SetStatistic(statid::kFavouriteKind, favouriteKind());
}

// Returns an index from 0 to 4, one less than the kind in kKillTable, and 0 as well when there is
// no statistics manager. Each score is weight plus kills minus losses: for i = 2 these come from
// kWeights[2], row 3 and row 11, so 4, 10 and 3 score 11.
std::int32_t favouriteKind() {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  if (!statistics) return 0;
  std::int32_t best = 0;
  long long bestScore = 0;
  for (std::int32_t i = 0; i < 5; ++i) {
    const long long score = truncated(statistics->GetStatistic(kWeights[i])) +
                            truncated(statistics->GetStatistic(kKillTable[i + 1][0])) -
                            truncated(statistics->GetStatistic(kKillTable[kLossRows + 1 + i][0]));
    // The first kind is taken unconditionally because scores can be negative: -5, -2, -9, -9, -9
    // must give index 1, though none exceeds the starting 0. On a tie the lower index stays.
    if (i == 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace killstats
