// GameRecordsSystem_c: the results against named opponents during this run,
// which the scripts add and ask about. Nothing saves them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/thread/EngineSystem.h"

struct GameResultRecord {
  std::string opponentName;
  // Per mode, flag clear / set: Extermination 1 / 2, Secure 3 / 4, Disputed
  // 5 / 6, Hostage 7 / 8, Charge 9 / 10; or any number the scripts give.
  int modeCode = 0;
  // 1 won, 0 drawn, -1 lost, or any number the scripts give.
  int result = 0;
};

class GameRecordsSystem_c : public qvl::TEngineSystem_c<GameRecordsSystem_c> {
 public:
  // Creates the system and registers it for per-frame update.
  static GameRecordsSystem_c* Create();

  void Shutdown() override { Clear(); }

  // Appends a record; answers the number of records.
  int AddResult(const char* opponentName, int modeCode, int result);
  // Whether a record of exactly that name (letter case counts) has the
  // result, in any mode or in the one given.
  bool HasResultAgainst(const char* opponentName, int result) const;
  bool HasResultAgainstForMode(const char* opponentName, int result, int modeCode) const;
  void Clear() { m_records.clear(); }

 private:
  GameRecordsSystem_c() = default;

  std::vector<GameResultRecord> m_records;
};

GameRecordsSystem_c* getGameRecords();
