// The statistics reporter: it listens to every statistic, notes that the
// statistics changed since the preferences were last saved, and tells the
// game server the new values of the statistics it reports ("commandToServer"
// "ReportStat" with the statistic's name and its value as "%g").
#pragma once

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

  void OnStatisticChanged(const qvl::Statistic_c* statistic);
  // Set by every change; cleared when the preferences have been saved.
  bool GetStatisticsChanged() const { return m_statisticsChanged; }
  void ClearStatisticsChanged() { m_statisticsChanged = false; }

  // Whether the game server is told of changes of the statistic.
  static bool IsReported(std::uint32_t id);

 private:
  StatReportSystem_c() = default;

  bool m_statisticsChanged = false;
};

StatReportSystem_c* getStatReportSystem();
