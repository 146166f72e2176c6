// The engine systems of statistics, awards and game records. No statistics
// file or award table is read yet; each takes part in the frame only.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class StatisticsManager_c : public TEngineSystem_c<StatisticsManager_c> {
 public:
  // Creates the manager and registers it for per-frame update.
  static StatisticsManager_c* Create();

 private:
  StatisticsManager_c() = default;
};

class AwardManager_c : public TEngineSystem_c<AwardManager_c> {
 public:
  // Creates the manager and registers it for per-frame update.
  static AwardManager_c* Create();

 private:
  AwardManager_c() = default;
};

}  // namespace qvl

// The game's award system.
class GameAwardSystem_c : public qvl::TEngineSystem_c<GameAwardSystem_c> {
 public:
  static GameAwardSystem_c* Create();

 private:
  GameAwardSystem_c() = default;
};

GameAwardSystem_c* getGameAwardSystem();

// The engine system of the results log and per-opponent records.
void createGameRecordsSystem();
