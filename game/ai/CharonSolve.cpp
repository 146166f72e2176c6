#include "game/ai/Charon.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"

std::int32_t Charon::calcAITurn(const char* loadName, const char* saveName) {
  m_inputName = loadName != nullptr && loadName[0] != '\0' ? StringTable::insert(loadName) : nullptr;
  m_outputName = saveName != nullptr && saveName[0] != '\0' ? StringTable::insert(saveName) : nullptr;
  m_step = 0;
  m_progress = 0;
  m_totalSteps = 0;
  m_done = false;
  solve();
  return m_totalSteps;
}

bool Charon::calcAIStep() {
  if (!m_done) solve();
  return m_done;
}

void Charon::solve() { endRun(); }

void Charon::endRun() { m_done = true; }

Player* Charon::findNearestEnemy(WorldState&, const Player&) { return nullptr; }
