// The statistics reporter: the engine system that will report the player's
// statistics to the game server as they change. No statistic is kept yet,
// so it only takes its place among the systems of the online set-up.
#pragma once

#include "engine/core/thread/EngineSystem.h"

class StatReportSystem_c : public qvl::TEngineSystem_c<StatReportSystem_c> {
 public:
  // Creates the reporter and registers it with the engine.
  static StatReportSystem_c* Create();

 private:
  StatReportSystem_c() = default;
};

StatReportSystem_c* getStatReportSystem();
