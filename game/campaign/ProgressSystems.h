// The engine systems of statistics, awards and game records. No statistics
// file or award table is read yet; each takes part in the frame only.
#pragma once

#include <vector>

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

// The game's award system. No trophy table or platform service exists yet:
// an unlock is recorded, in the order asked.
class GameAwardSystem_c : public qvl::TEngineSystem_c<GameAwardSystem_c> {
 public:
  static GameAwardSystem_c* Create();

  void UnlockTrophy(int trophy) { m_unlocked.push_back(trophy); }
  const std::vector<int>& GetUnlockedTrophies() const { return m_unlocked; }

 private:
  GameAwardSystem_c() = default;

  std::vector<int> m_unlocked;
};

GameAwardSystem_c* getGameAwardSystem();

// The engine system of the results log and per-opponent records.
void createGameRecordsSystem();
