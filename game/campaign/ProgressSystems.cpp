/*
 * Creates the statistics, award and game records systems through one helper that allocates a
 * system, registers it and hands back the typed pointer.
 */
#include "game/campaign/ProgressSystems.h"

namespace {

class GameRecordsSystem_c : public qvl::TEngineSystem_c<GameRecordsSystem_c> {};

template <typename T>
T* registered(T* system) {
  system->Register(true);
  return system;
}

}  // namespace

namespace qvl {

StatisticsManager_c* StatisticsManager_c::Create() {
  return registered(new StatisticsManager_c());
}

AwardManager_c* AwardManager_c::Create() {
  return registered(new AwardManager_c());
}

}  // namespace qvl

GameAwardSystem_c* GameAwardSystem_c::Create() {
  return registered(new GameAwardSystem_c());
}

GameAwardSystem_c* getGameAwardSystem() {
  return GameAwardSystem_c::GetInstance();
}

void createGameRecordsSystem() {
  // The pointer is dropped here: the type is local to this source, so no other source can name it.
  registered(new GameRecordsSystem_c());
}
