// Boxes taken by units during the simulation.
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

void VorskManager::claimBox(std::int32_t boxNumber) {
  if (boxNumber < 0 || m_currentWorld == nullptr) return;
  m_currentWorld->setBoxClaimTime(boxNumber, playbackTime);
  needsRedraw = true;
}
