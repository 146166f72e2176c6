// The award system's match result statistics: the counters of matches made
// and played per mode, side and result, score sums and averages, win-to-loss
// ratios, survivors by weapon class and the favourite mode.
#include <cstdlib>

#include "engine/online/TrophyManager.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerGameAwardResults);

namespace {

using namespace statid;

// Sizes the mode tables and bounds validMode. A further mode needs a row in each table and an
// index constant beside the ones used by the console functions.
constexpr int kModeCount = 5;
// A trophy id, passed straight to TrophyManager_c. The two numbers after it are award ids for
// AwardManager_c, a separate numbering.
constexpr std::uint32_t kLastRoundWinTrophy = 23;
constexpr std::uint32_t kMultiplayerWinAward = 11;
constexpr std::uint32_t kNoLossWinAward = 12;

// The statistics of one mode in one kind of match. Pairs are indexed by
// flag1 (clear, set); the result counters by flag2, then flag1, and are the
// same for both flag2 values unless the mode splits them. An id of 0 is a
// counter the mode does not have.
struct ModeStatistics_s {
  // Set for multiplayer modes; the skirmish rows hold 0 here and in pair.
  std::uint32_t played;
  std::uint32_t side[2];
  // Besides being counters of their own, the multiplayer pairs are what the favourite mode is
  // worked out from.
  std::uint32_t pair[2];
  // Indexed by flag1. The value of flag2 decides between this array and the next, so one match
  // adds to one of the four counters.
  std::uint32_t flag2Clear[2];
  std::uint32_t flag2Set[2];
  // The flag2 counter is added after the result counter instead of before.
  bool flag2AfterResult;
  // When set, the two flag2 rows of each result hold different counters, and the ratio has to add
  // them up. When clear, either row already holds the whole count.
  bool splitByFlag2;
  std::uint32_t loss[2][2];
  std::uint32_t draw[2][2];
  std::uint32_t win[2][2];
  // Indexed by flag1 alone; flag2 does not select a ratio, even in a mode that splits its results.
  std::uint32_t ratio[2];
};

// VORSK_SAME(a, b) expands to {{a, b}, {a, b}}, so a lookup by flag2 and then flag1 finds the same
// counter in either row. It serves the two tables below and is undefined after them.
#define VORSK_SAME(a, b) \
  {                      \
    {a, b}, {            \
      a, b               \
    }                    \
  }

// By game-type index.
const ModeStatistics_s kMultiplayerModes[kModeCount] = {
    {kMpExterminationPlayed,
     {kMpExterminationSideFlag1Clear, kMpExterminationSideFlag1Set},
     {kMpExterminationPairFlag1Clear, kMpExterminationPairFlag1Set},
     {0, 0},
     {0, 0},
     false,
     false,
     VORSK_SAME(kMpExterminationLossesFlag1Clear, kMpExterminationLossesFlag1Set),
     VORSK_SAME(kMpExterminationDrawsFlag1Clear, kMpExterminationDrawsFlag1Set),
     VORSK_SAME(kMpExterminationWinsFlag1Clear, kMpExterminationWinsFlag1Set),
     {kMpExterminationRatioFlag1Clear, kMpExterminationRatioFlag1Set}},
    {kMpSecurePlayed,
     {kMpSecureSideFlag1Clear, kMpSecureSideFlag1Set},
     {kMpSecurePairFlag1Clear, kMpSecurePairFlag1Set},
     {kMpSecureFlag2ClearFlag1Clear, kMpSecureFlag2ClearFlag1Set},
     {kMpSecureFlag2SetFlag1Clear, kMpSecureFlag2SetFlag1Set},
     false,
     false,
     VORSK_SAME(kMpSecureLossesFlag1Clear, kMpSecureLossesFlag1Set),
     VORSK_SAME(kMpSecureDrawsFlag1Clear, kMpSecureDrawsFlag1Set),
     VORSK_SAME(kMpSecureWinsFlag1Clear, kMpSecureWinsFlag1Set),
     {kMpSecureRatioFlag1Clear, kMpSecureRatioFlag1Set}},
    {kMpDisputedPlayed,
     {kMpDisputedSideFlag1Clear, kMpDisputedSideFlag1Set},
     {kMpDisputedPairFlag1Clear, kMpDisputedPairFlag1Set},
     {0, 0},
     {0, 0},
     false,
     false,
     VORSK_SAME(kMpDisputedLossesFlag1Clear, kMpDisputedLossesFlag1Set),
     VORSK_SAME(kMpDisputedDrawsFlag1Clear, kMpDisputedDrawsFlag1Set),
     VORSK_SAME(kMpDisputedWinsFlag1Clear, kMpDisputedWinsFlag1Set),
     {kMpDisputedRatioFlag1Clear, kMpDisputedRatioFlag1Set}},
    {kMpHostagePlayed,
     {kMpHostageSideFlag1Clear, kMpHostageSideFlag1Set},
     {kMpHostagePairFlag1Clear, kMpHostagePairFlag1Set},
     {kMpHostageFlag2ClearFlag1Clear, kMpHostageFlag2ClearFlag1Set},
     {kMpHostageFlag2SetFlag1Clear, kMpHostageFlag2SetFlag1Set},
     false,
     true,
     {{kMpHostageLossesFlag2ClearFlag1Clear, kMpHostageLossesFlag2ClearFlag1Set},
      {kMpHostageLossesFlag2SetFlag1Clear, kMpHostageLossesFlag2SetFlag1Set}},
     {{kMpHostageDrawsFlag2ClearFlag1Clear, kMpHostageDrawsFlag2ClearFlag1Set},
      {kMpHostageDrawsFlag2SetFlag1Clear, kMpHostageDrawsFlag2SetFlag1Set}},
     {{kMpHostageWinsFlag2ClearFlag1Clear, kMpHostageWinsFlag2ClearFlag1Set},
      {kMpHostageWinsFlag2SetFlag1Clear, kMpHostageWinsFlag2SetFlag1Set}},
     {kMpHostageRatioFlag1Clear, kMpHostageRatioFlag1Set}},
    {kMpChargePlayed,
     {kMpChargeSideFlag1Clear, kMpChargeSideFlag1Set},
     {kMpChargePairFlag1Clear, kMpChargePairFlag1Set},
     {kMpChargeFlag2ClearFlag1Clear, kMpChargeFlag2ClearFlag1Set},
     {kMpChargeFlag2SetFlag1Clear, kMpChargeFlag2SetFlag1Set},
     true,
     false,
     VORSK_SAME(kMpChargeLossesFlag1Clear, kMpChargeLossesFlag1Set),
     VORSK_SAME(kMpChargeDrawsFlag1Clear, kMpChargeDrawsFlag1Set),
     VORSK_SAME(kMpChargeWinsFlag1Clear, kMpChargeWinsFlag1Set),
     {kMpChargeRatioFlag1Clear, kMpChargeRatioFlag1Set}},
};

// Rows follow the same game-type order as the multiplayer table, because one mode number indexes
// both. The zeros for played and pair make recordModePart pass over those counters without a
// separate case for skirmishes.
const ModeStatistics_s kSkirmishModes[kModeCount] = {
    {0,
     {kSkExterminationSideFlag1Clear, kSkExterminationSideFlag1Set},
     {0, 0},
     {0, 0},
     {0, 0},
     false,
     false,
     VORSK_SAME(kSkExterminationLossesFlag1Clear, kSkExterminationLossesFlag1Set),
     VORSK_SAME(kSkExterminationDrawsFlag1Clear, kSkExterminationDrawsFlag1Set),
     VORSK_SAME(kSkExterminationWinsFlag1Clear, kSkExterminationWinsFlag1Set),
     {kSkExterminationRatioFlag1Clear, kSkExterminationRatioFlag1Set}},
    {0,
     {kSkSecureSideFlag1Clear, kSkSecureSideFlag1Set},
     {0, 0},
     {kSkSecureFlag2ClearFlag1Clear, kSkSecureFlag2ClearFlag1Set},
     {kSkSecureFlag2SetFlag1Clear, kSkSecureFlag2SetFlag1Set},
     false,
     false,
     VORSK_SAME(kSkSecureLossesFlag1Clear, kSkSecureLossesFlag1Set),
     VORSK_SAME(kSkSecureDrawsFlag1Clear, kSkSecureDrawsFlag1Set),
     VORSK_SAME(kSkSecureWinsFlag1Clear, kSkSecureWinsFlag1Set),
     {kSkSecureRatioFlag1Clear, kSkSecureRatioFlag1Set}},
    {0,
     {kSkDisputedSideFlag1Clear, kSkDisputedSideFlag1Set},
     {0, 0},
     {0, 0},
     {0, 0},
     false,
     false,
     VORSK_SAME(kSkDisputedLossesFlag1Clear, kSkDisputedLossesFlag1Set),
     VORSK_SAME(kSkDisputedDrawsFlag1Clear, kSkDisputedDrawsFlag1Set),
     VORSK_SAME(kSkDisputedWinsFlag1Clear, kSkDisputedWinsFlag1Set),
     {kSkDisputedRatioFlag1Clear, kSkDisputedRatioFlag1Set}},
    {0,
     {kSkHostageSideFlag1Clear, kSkHostageSideFlag1Set},
     {0, 0},
     {kSkHostageFlag2ClearFlag1Clear, kSkHostageFlag2ClearFlag1Set},
     {kSkHostageFlag2SetFlag1Clear, kSkHostageFlag2SetFlag1Set},
     false,
     true,
     {{kSkHostageLossesFlag2ClearFlag1Clear, kSkHostageLossesFlag2ClearFlag1Set},
      {kSkHostageLossesFlag2SetFlag1Clear, kSkHostageLossesFlag2SetFlag1Set}},
     {{kSkHostageDrawsFlag2ClearFlag1Clear, kSkHostageDrawsFlag2ClearFlag1Set},
      {kSkHostageDrawsFlag2SetFlag1Clear, kSkHostageDrawsFlag2SetFlag1Set}},
     {{kSkHostageWinsFlag2ClearFlag1Clear, kSkHostageWinsFlag2ClearFlag1Set},
      {kSkHostageWinsFlag2SetFlag1Clear, kSkHostageWinsFlag2SetFlag1Set}},
     {kSkHostageRatioFlag1Clear, kSkHostageRatioFlag1Set}},
    {0,
     {kSkChargeSideFlag1Clear, kSkChargeSideFlag1Set},
     {0, 0},
     {kSkChargeFlag2ClearFlag1Clear, kSkChargeFlag2ClearFlag1Set},
     {kSkChargeFlag2SetFlag1Clear, kSkChargeFlag2SetFlag1Set},
     true,
     false,
     VORSK_SAME(kSkChargeLossesFlag1Clear, kSkChargeLossesFlag1Set),
     VORSK_SAME(kSkChargeDrawsFlag1Clear, kSkChargeDrawsFlag1Set),
     VORSK_SAME(kSkChargeWinsFlag1Clear, kSkChargeWinsFlag1Set),
     {kSkChargeRatio, kSkChargeRatio}},
};

#undef VORSK_SAME

// The counters of matches made, by game-type index: flag set, flag clear.
const std::uint32_t kModeCreated[kModeCount][2] = {
    {kCreatedExterminationFlagSet, kCreatedExterminationFlagClear},
    {kCreatedSecureFlagSet, kCreatedSecureFlagClear},
    {kCreatedDisputedFlagSet, kCreatedDisputedFlagClear},
    {kCreatedHostageFlagSet, kCreatedHostageFlagClear},
    {kCreatedChargeFlagSet, kCreatedChargeFlagClear},
};

// The survivors' counters of weapon classes 2 to 6.
const std::uint32_t kSurvivorsByClass[] = {kSurvivorsClass2, kSurvivorsClass3, kSurvivorsClass4,
                                           kSurvivorsClass5, kSurvivorsClass6};

// The pair counters in the order the favourite mode is counted in. This is
// not the game-type order: the stored index is 0 Extermination, 1 Disputed,
// 2 Charge, 3 Secure, 4 Hostage, and the statistics page reads it so.
const std::uint32_t kFavouritePairs[kModeCount][2] = {
    {kMpExterminationPairFlag1Clear, kMpExterminationPairFlag1Set},
    {kMpDisputedPairFlag1Clear, kMpDisputedPairFlag1Set},
    {kMpChargePairFlag1Clear, kMpChargePairFlag1Set},
    {kMpSecurePairFlag1Clear, kMpSecurePairFlag1Set},
    {kMpHostagePairFlag1Clear, kMpHostagePairFlag1Set},
};

// Can be null, so the helpers below test it on each use: without a manager, adding and setting do
// nothing and reading gives 0.
qvl::StatisticsManager_c* statistics() {
  return qvl::StatisticsManager_c::GetInstance();
}

// The test for id 0 is what lets the mode tables mark an absent counter. Counters that may be
// absent must therefore go through this helper.
void add(std::uint32_t id, double amount = 1.0) {
  if (qvl::StatisticsManager_c* s = statistics(); s && id != 0) s->AddToStatistic(id, amount);
}

// Id 0 is not filtered here, nor in set. The 0.0 given without a manager also keeps the callers'
// "greater than 0" tests false, so they never divide by it.
double get(std::uint32_t id) {
  qvl::StatisticsManager_c* s = statistics();
  return s ? s->GetStatistic(id) : 0.0;
}

// Replaces the value instead of adding to it; used for averages, ratios and the favourite mode,
// which are worked out anew from other counters.
void set(std::uint32_t id, double value) {
  if (qvl::StatisticsManager_c* s = statistics()) s->SetStatistic(id, value);
}

// May be called after each qualifying match, since granting an achieved award again has no effect.
void grant(std::uint32_t award) {
  if (qvl::AwardManager_c* awards = qvl::AwardManager_c::GetInstance()) awards->GrantAward(award);
}

// With no VorskManager the answer is false, so a multiplayer result is still counted then, without
// the parts that need a world or a score.
bool inReplayTheatre() {
  const VorskManager* manager = VorskManager::getInstance();
  return manager && manager->playingReplayTheatre;
}

// The units of the side in the world: all of them, and those alive.
struct SideCount_s {
  // Includes the dead units that are still listed in the world.
  int units = 0;
  int alive = 0;
};

SideCount_s countSide(const WorldState* world, std::int32_t side) {
  SideCount_s count;
  // A missing world counts as 0 units and 0 alive, which callers must tell apart from a real side.
  if (!world) return count;
  for (const WorldObject* object : world->getUnits()) {
    if (object->getTeam() != side) continue;
    ++count.units;
    // The cast is unchecked: it relies on getUnits listing Player objects.
    if (static_cast<const Player*>(object)->alive) ++count.alive;
  }
  return count;
}

// The result counters, the flag2 counter and the ratio of one mode.
void recordModePart(const ModeStatistics_s& mode, int result, bool flag1, bool flag2) {
  // The flags become array indexes: 0 for clear, 1 for set.
  const int f1 = flag1 ? 1 : 0;
  const int f2 = flag2 ? 1 : 0;
  add(mode.played);
  add(mode.side[f1]);
  add(mode.pair[f1]);
  const std::uint32_t flag2Counter = flag2 ? mode.flag2Set[f1] : mode.flag2Clear[f1];
  // Counted once per match whatever the result; the mode's flag just decides on which side of the
  // result counters it happens.
  if (!mode.flag2AfterResult) add(flag2Counter);
  // Results are -1 for a loss, 0 for a draw and 1 for a win. Any other number adds to none of
  // these three, though the counters above still move.
  if (result == -1) add(mode.loss[f2][f1]);
  if (result == 0) add(mode.draw[f2][f1]);
  if (result == 1) add(mode.win[f2][f1]);
  if (mode.flag2AfterResult) add(flag2Counter);
  // Read after the adds, so the ratio includes the match being recorded.
  double losses = get(mode.loss[f2][f1]);
  double wins = get(mode.win[f2][f1]);
  if (mode.splitByFlag2) {
    // With losses of 1 and 3 and wins of 2 and 4 in the two flag2 rows, the ratio is 6 / 4 = 1.5.
    // Using one row would describe just the matches with that flag2 value.
    losses = get(mode.loss[0][f1]) + get(mode.loss[1][f1]);
    wins = get(mode.win[0][f1]) + get(mode.win[1][f1]);
  }
  // Until the first loss there is nothing to divide by, so the stored ratio stays untouched: 5
  // wins and no loss write nothing, 5 wins and 1 loss write 5.
  if (losses > 0.0) set(mode.ratio[f1], wins / losses);
}

// The mode number is used as a table index, so it must pass this test first: 0 to 4 are accepted,
// -1 and 5 are not.
bool validMode(int mode) {
  return mode >= 0 && mode < kModeCount;
}

}  // namespace

void GameAwardSystem_c::RecordMatchCreated(bool flag) {
  add(kMatchesCreated);
  // Each call raises the total and one of its two parts.
  add(flag ? kMatchesCreatedFlagSet : kMatchesCreatedFlagClear);
}

void GameAwardSystem_c::RecordModeCreated(int mode, bool flag) {
  // These rows list the counter for a set flag first, so true picks index 0. This is the reverse
  // of the flag1 pairs in the mode tables.
  if (validMode(mode)) add(kModeCreated[mode][flag ? 0 : 1]);
}

// The part shared by skirmish and multiplayer results: wins, losses and their scores. A draw
// changes nothing here.
void GameAwardSystem_c::RecordOutcome(int result) {
  const VorskManager* manager = VorskManager::getInstance();
  // Without a manager there is no score or world to read, and while a replay is being watched none
  // of the counters below move.
  if (!manager || manager->playingReplayTheatre) return;
  if (result == 1) {
    // Stays false when there is no world or the side has no units in it, and the win then counts
    // as one without loss.
    bool anyDead = false;
    if (const WorldState* world = manager->getCurrentWorld()) {
      for (const WorldObject* object : world->getUnits()) {
        // Only the units of the active team are looked at.
        if (object->getTeam() != manager->activeTeam) continue;
        const auto* unit = static_cast<const Player*>(object);
        if (!unit->alive) {
          anyDead = true;
          continue;
        }
        add(kSurvivingUnits);
        // A survivor of a class outside 2 to 6 is in the total above but in no class counter.
        // Class 4 gives index 2, which is kSurvivorsClass4.
        if (unit->weaponClass >= 2 && unit->weaponClass <= 6) {
          add(kSurvivorsByClass[unit->weaponClass - 2]);
        }
      }
    }
    if (!anyDead) add(kWinsWithoutLoss);
    add(kWins);
    add(kWinScoreSum, manager->getScoreTotal());
    // The sum and the count are raised first, so both include this win. Two wins with a sum of 300
    // and a third scoring 150 give 450 / 3 = 150.
    if (get(kWins) > 0.0) set(kWinScoreAverage, get(kWinScoreSum) / get(kWins));
  } else if (result == -1) {
    add(kLosses);
    add(kLossScoreSum, manager->getScoreTotal());
    // Losses have their own sum and average, so a lost match does not pull down the average of the
    // wins.
    if (get(kLosses) > 0.0) set(kLossScoreAverage, get(kLossScoreSum) / get(kLosses));
  }
}

void GameAwardSystem_c::RecordSkirmishResult(int result) {
  // Mode-independent totals. RecordSkirmishModeResult calls this method and then adds the counters
  // of the mode.
  add(kSkirmishesPlayed);
  if (result == -1) add(kSkirmishLosses);
  if (result == 0) add(kSkirmishDraws);
  if (result == 1) add(kSkirmishWins);
  // The same rule as for a single mode: no ratio is written before the first loss.
  if (get(kSkirmishLosses) > 0.0) {
    set(kSkirmishWinLossRatio, get(kSkirmishWins) / get(kSkirmishLosses));
  }
  const VorskManager* manager = VorskManager::getInstance();
  // Counted apart only when the skirmish is random and the arena number is 0; other skirmishes go
  // straight on to RecordOutcome.
  if (manager && manager->randomSkirmish && manager->arenaNumber == 0) {
    add(kMenuSkirmishesPlayed);
    if (result == 1) {
      add(kMenuSkirmishWins);
      qvl::TrophyManager_c* trophies = qvl::TrophyManager_c::GetInstance();
      // The trophy needs a win of such a skirmish with the turn number at 1 or below. It is
      // unlocked directly, without an award in between.
      if (trophies && manager->getTurnNumber() <= 1) trophies->UnlockTrophy(0, kLastRoundWinTrophy);
    }
  }
  RecordOutcome(result);
}

void GameAwardSystem_c::RecordMultiplayerResult(int result, bool flag1) {
  // Comes before the first add, so a replay leaves all the multiplayer totals alone.
  if (inReplayTheatre()) return;
  add(kMultiplayerPlayed);
  add(flag1 ? kMultiplayerPlayedFlagSet : kMultiplayerPlayedFlagClear);
  if (result == -1) add(kMultiplayerLosses);
  if (result == 0) add(kMultiplayerDraws);
  if (result == 1) add(kMultiplayerWins);
  if (get(kMultiplayerLosses) > 0.0) {
    set(kMultiplayerWinLossRatio, get(kMultiplayerWins) / get(kMultiplayerLosses));
  }
  if (const VorskManager* manager = VorskManager::getInstance()) {
    // A win in a surrendered game is still counted as a win above, but does not earn this award.
    if (!manager->isGameSurrendered() && result == 1) grant(kMultiplayerWinAward);
    // All units of the side in the last turn's world are compared with those alive in the current
    // one: 4 and 4 match, 4 and 3 do not. A unit already dead in the earlier world raises the
    // first number and so prevents a match.
    const int atStart = countSide(manager->getLastTurnWorld(), manager->activeTeam).units;
    const int alive = countSide(manager->getCurrentWorld(), manager->activeTeam).alive;
    // The test against 0 matters when a world is missing or the side is empty, as 0 units and 0
    // alive would otherwise match.
    if (atStart != 0 && atStart == alive) {
      grant(kNoLossWinAward);
      add(kMultiplayerUnharmedWins);
    }
  }
  add(kMultiplayerResults);
  int favourite = 0;
  for (int i = 0; i < kModeCount; ++i) {
    if (get(kFavouritePairs[i][0]) + get(kFavouritePairs[i][1]) > 0.0) favourite = i;
  }
  set(kFavouriteMode, favourite);
  RecordOutcome(result);
}

void GameAwardSystem_c::RecordSkirmishModeResult(int mode, int result, bool flag1, bool flag2) {
  // An unknown mode is turned away before anything is added, so the general totals do not count it
  // either.
  if (!validMode(mode)) return;
  RecordSkirmishResult(result);
  recordModePart(kSkirmishModes[mode], result, flag1, flag2);
}

void GameAwardSystem_c::RecordMultiplayerModeResult(int mode, int result, bool flag1, bool flag2) {
  // The replay test is needed here too: RecordMultiplayerResult returns on its own in a replay,
  // but the two calls after it would still run.
  if (!validMode(mode) || inReplayTheatre()) return;
  RecordMultiplayerResult(result, flag1);
  recordModePart(kMultiplayerModes[mode], result, flag1, flag2);
  // Comes last, when the totals and the mode counters already include this match. The skirmish
  // path does not call it.
  SetResultsChanged();
}

namespace {

GameAwardSystem_c* awardSystem() {
  return GameAwardSystem_c::GetInstance();
}

void created(int mode, const char* flag) {
  // Without an award system the script's call has no effect.
  if (GameAwardSystem_c* system = awardSystem()) system->RecordModeCreated(mode, Con::toBool(flag));
}

// (result, flag1[, flag2]) of a skirmish or multiplayer match of the mode.
void skirmish(int mode, int argc, const char** argv) {
  GameAwardSystem_c* system = awardSystem();
  if (!system) return;
  // argv[0] is the function's name, so the arguments start at 1. atoi gives 0 for text that is not
  // a number, which is recorded as a draw. The argc test comes before argv[3] is read, so a mode
  // without a flag2 argument passes false.
  system->RecordSkirmishModeResult(mode, std::atoi(argv[1]), Con::toBool(argv[2]),
                                   argc > 3 && Con::toBool(argv[3]));
}

void multiplayer(int mode, int argc, const char** argv) {
  GameAwardSystem_c* system = awardSystem();
  if (!system) return;
  // Arguments are read as for a skirmish, but the result goes to the multiplayer counters, and a
  // replay is ignored entirely.
  system->RecordMultiplayerModeResult(mode, std::atoi(argv[1]), Con::toBool(argv[2]),
                                      argc > 3 && Con::toBool(argv[3]));
}

// These numbers are the row positions in kMultiplayerModes, kSkirmishModes and kModeCreated and
// must change together with them. kFavouritePairs has an order of its own and is not indexed by
// them.
constexpr int kExtermination = 0;
constexpr int kSecure = 1;
constexpr int kDisputed = 2;
constexpr int kHostage = 3;
constexpr int kCharge = 4;

}  // namespace

// (flag): a match was made.
CONSOLE_FUNCTION(MatchCreated, void, 2, 2, "MatchCreated(flag)") {
  if (GameAwardSystem_c* system = awardSystem()) system->RecordMatchCreated(Con::toBool(argv[1]));
}

// (flag): a match of the mode was made.
CONSOLE_FUNCTION(MatchCreated_Extermination, void, 2, 2, "MatchCreated_Extermination(flag)") {
  created(kExtermination, argv[1]);
}
// The two limits count the function's name as well, so a call has exactly one argument and argv[1]
// exists.
CONSOLE_FUNCTION(MatchCreated_Secure, void, 2, 2, "MatchCreated_Secure(flag)") {
  created(kSecure, argv[1]);
}
CONSOLE_FUNCTION(MatchCreated_Disputed, void, 2, 2, "MatchCreated_Disputed(flag)") {
  created(kDisputed, argv[1]);
}
CONSOLE_FUNCTION(MatchCreated_Hostage, void, 2, 2, "MatchCreated_Hostage(flag)") {
  created(kHostage, argv[1]);
}
CONSOLE_FUNCTION(MatchCreated_Charge, void, 2, 2, "MatchCreated_Charge(flag)") {
  created(kCharge, argv[1]);
}

// (result, flag1[, flag2]): a skirmish of the mode ended.
CONSOLE_FUNCTION(SkirmishResultExtermination, void, 3, 3, "(result, flag1)") {
  // Called without flag2, which then reads as false. The flag2 counters of this mode are 0 in the
  // table, so nothing is added for it.
  skirmish(kExtermination, argc, argv);
}
CONSOLE_FUNCTION(SkirmishResultDisputed, void, 3, 3, "(result, flag1)") {
  skirmish(kDisputed, argc, argv);
}
// flag2 is required here; it selects the mode's flag2 counter, while the loss, draw and win
// counters do not depend on it.
CONSOLE_FUNCTION(SkirmishResultSecure, void, 4, 4, "(result, flag1, flag2)") {
  skirmish(kSecure, argc, argv);
}
// For this mode flag2 also selects the loss, draw or win counter, so swapping the two flags would
// file the result under the wrong one.
CONSOLE_FUNCTION(SkirmishResultHostage, void, 4, 4, "(result, flag1, flag2)") {
  skirmish(kHostage, argc, argv);
}
CONSOLE_FUNCTION(SkirmishResultCharge, void, 4, 4, "(result, flag1, flag2)") {
  skirmish(kCharge, argc, argv);
}

// (result, flag1[, flag2]): a multiplayer match of the mode ended.
CONSOLE_FUNCTION(MultiplayerResultExtermination, void, 3, 3, "(result, flag1)") {
  // The arguments 1 and true add to the mode's played counter and to its side, pair and win
  // counters for flag1 set.
  multiplayer(kExtermination, argc, argv);
}
CONSOLE_FUNCTION(MultiplayerResultDisputed, void, 3, 3, "(result, flag1)") {
  multiplayer(kDisputed, argc, argv);
}
CONSOLE_FUNCTION(MultiplayerResultSecure, void, 4, 4, "(result, flag1, flag2)") {
  multiplayer(kSecure, argc, argv);
}
// The arguments -1, false and true add to kMpHostageFlag2SetFlag1Clear and
// kMpHostageLossesFlag2SetFlag1Clear; the ratio for flag1 clear then uses the losses and wins of
// both flag2 values.
CONSOLE_FUNCTION(MultiplayerResultHostage, void, 4, 4, "(result, flag1, flag2)") {
  multiplayer(kHostage, argc, argv);
}
CONSOLE_FUNCTION(MultiplayerResultCharge, void, 4, 4, "(result, flag1, flag2)") {
  multiplayer(kCharge, argc, argv);
}
