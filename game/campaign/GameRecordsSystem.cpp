#include "game/campaign/GameRecordsSystem.h"

#include "engine/core/thread/EngineSystem.h"

namespace {

class GameRecordsSystem_c : public qvl::TEngineSystem_c<GameRecordsSystem_c> {};

}  // namespace

void createGameRecordsSystem() {
  (new GameRecordsSystem_c())->Register(true);
}
