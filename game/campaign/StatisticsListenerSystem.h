// The statistics listener system of the online set-up: the engine system
// that will follow the player's statistics for the game. No statistic is
// kept yet, so it only takes its place among the systems.
#pragma once

#include "engine/core/thread/EngineSystem.h"

class StatisticsListenerSystem_c : public qvl::TEngineSystem_c<StatisticsListenerSystem_c> {
 public:
  // Creates the system and registers it with the engine.
  static StatisticsListenerSystem_c* Create();

 private:
  StatisticsListenerSystem_c() = default;
};
