// Charon: the computer opponent's turn planner. The match manager owns one.
// Its search comes with the planner's own work; what is here is the state the
// rest of the match reads: the done flag (clear while the planner runs), the
// counters and the occupancy grid it owns.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ai/AIType.h"
#include "platform/script/SimObject.h"
#include "platform/script/StringTable.h"

class AIOccupancyGrid;

namespace qvl {
class ConfigVar_c;
}

class Charon {
 public:
  Charon();
  ~Charon();
  Charon(const Charon&) = delete;
  Charon& operator=(const Charon&) = delete;

  bool isDone() const { return m_done; }
  void setDone(bool done) { m_done = done; }
  void clearSessionCounter() { m_sessionCounter = 0; }

  AIType* getAIType() const { return m_aiType; }
  void setAIType(AIType* type) { m_aiType = type; }
  AIOccupancyGrid* getGrid() const { return m_grid.get(); }
  // Replaces the occupancy grid with a new one built over the game zone.
  void rebuildGrid();

 private:
  // Cleared when the script deletes the object, so no run reads a freed type.
  SimObjectPtr<AIType> m_aiType;
  std::unique_ptr<AIOccupancyGrid> m_grid;
  // "Enable AI culling" in "Game"; nothing reads it yet.
  qvl::ConfigVar_c* m_cullingVar = nullptr;
  bool m_done = true;
  std::int32_t m_step = 0;
  std::int32_t m_subStep = 0;
  std::int32_t m_progress = 0;
  std::int32_t m_totalSteps = 0;
  std::int32_t m_lastSearchStep = 0;
  std::uint32_t m_lastStepTime = 0;
  StringTableEntry m_inputName = nullptr;
  StringTableEntry m_outputName = nullptr;
  std::int32_t m_level = 1;
  std::int32_t m_sessionCounter = 0;
  std::uint8_t m_savedManagerFlag = 0;
};
