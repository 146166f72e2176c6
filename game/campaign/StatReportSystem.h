// The statistics reporter: it tells the game server the new values of the
// statistics it reports ("commandToServer" "ReportStat" with the statistic's
// name and its value as "%g"), and answers whether any statistic changed
// since the preferences were last saved.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread/EngineSystem.h"

namespace qvl {
class Statistic_c;
}

class StatReportSystem_c : public qvl::TEngineSystem_c<StatReportSystem_c> {
 public:
  // Creates the reporter over the statistics that exist now and registers it.
  static StatReportSystem_c* Create();
  ~StatReportSystem_c() override;

  // Leaves every statistic.
  void Shutdown() override;

  // A reported statistic's new value goes to the game server.
  void OnReportedStatisticChanged(const qvl::Statistic_c* statistic);
  // Whether a statistic changed since the preferences were last saved (the
  // statistics manager counts the changes; the save's completion clears
  // this, on the save job's thread).
  bool GetStatisticsChanged() const;
  void ClearStatisticsChanged();

 private:
  StatReportSystem_c() = default;

  std::atomic<std::uint64_t> m_changesAtClear{0};
};

StatReportSystem_c* getStatReportSystem();
