/*
 * Sends changes of a fixed set of statistics to the game server as a script command, and
 * separately answers whether any statistic has changed since a stored mark. Create subscribes one
 * callback to the listed ids, after which the statistics manager drives the sending. The changed
 * check needs no listener: it compares the manager's running change count with the mark. The
 * manager has to exist before Create runs, since nothing subscribes later.
 */
#include "game/campaign/StatReportSystem.h"

#include <cstdio>

#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "platform/script/Console.h"

namespace {

using namespace statid;

// The statistics the game server keeps for the player's profile.
constexpr std::uint32_t kReported[] = {
    kReportedStatistic1,          kReportedStatistic2,
    kReportedStatistic3,          kReportedStatistic4,
    kReportedStatistic5,          kReportedStatistic6,
    kReportedStatistic7,          kMpExterminationSideFlag1Clear,
    kMpExterminationSideFlag1Set, kMpSecureSideFlag1Clear,
    kMpSecureSideFlag1Set,        kMpDisputedSideFlag1Clear,
    kMpDisputedSideFlag1Set,      kMpHostageSideFlag1Clear,
    kMpHostageSideFlag1Set,       kMpChargeSideFlag1Clear,
    kMpChargeSideFlag1Set,
};

}  // namespace

StatReportSystem_c* StatReportSystem_c::Create() {
  StatReportSystem_c* reporter = new StatReportSystem_c();
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance()) {
    // Starting the mark at the present count makes changes before this point read as already
    // saved.
    reporter->m_changesAtClear = statistics->GetChangeCount();
    // One registration per id, all to the same callback, which tells them apart by the statistic
    // it is handed.
    for (const std::uint32_t id : kReported)
      statistics->AddListener(id, reporter, &StatReportSystem_c::OnReportedStatisticChanged);
  }
  reporter->Register(false);
  return reporter;
}

StatReportSystem_c::~StatReportSystem_c() {
  Shutdown();
}

void StatReportSystem_c::Shutdown() {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance()) {
    // The listeners were added with this object's raw pointer, so they must go before it dies; the
    // destructor comes through here too.
    statistics->RemoveListenerFromAll(this);
  }
}

bool StatReportSystem_c::GetStatisticsChanged() const {
  const qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance();
  // With no manager the answer is false: there is nothing to save.
  return statistics && statistics->GetChangeCount() != m_changesAtClear.load();
}

void StatReportSystem_c::ClearStatisticsChanged() {
  if (const qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    m_changesAtClear = statistics->GetChangeCount();
}

void StatReportSystem_c::OnReportedStatisticChanged(const qvl::Statistic_c* statistic) {
  char value[32];
  // "%g" keeps six significant digits, so 1234567 goes out as 1.23457e+06; even the longest result
  // fits 32 bytes easily.
  std::snprintf(value, sizeof value, "%g", statistic->GetValue());
  Con::executef("commandToServer", "ReportStat", statistic->GetName(), value);
}

StatReportSystem_c* getStatReportSystem() {
  return StatReportSystem_c::GetInstance();
}
