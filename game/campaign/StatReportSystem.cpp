#include "game/campaign/StatReportSystem.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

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
    statistics->AddListenerToAll(reporter, &StatReportSystem_c::OnStatisticChanged);
  }
  reporter->Register(false);
  return reporter;
}

StatReportSystem_c::~StatReportSystem_c() {
  Shutdown();
}

void StatReportSystem_c::Shutdown() {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance()) {
    statistics->RemoveListenerFromAll(this);
  }
}

bool StatReportSystem_c::IsReported(std::uint32_t id) {
  return std::find(std::begin(kReported), std::end(kReported), id) != std::end(kReported);
}

void StatReportSystem_c::OnStatisticChanged(const qvl::Statistic_c* statistic) {
  if (IsReported(statistic->GetId())) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", statistic->GetValue());
    Con::executef("commandToServer", "ReportStat", statistic->GetName(), value);
  }
  m_statisticsChanged = true;
}

StatReportSystem_c* getStatReportSystem() {
  return StatReportSystem_c::GetInstance();
}
