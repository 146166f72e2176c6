// The zone objects a world makes for the match encounter's tripwire zones.
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"

namespace {

// The input modes during which the editor keeps the selection it has.
constexpr int kModeKeepingSelectionA = 11;
constexpr int kModeKeepingSelectionB = 8;

}  // namespace

void WorldState::createZoneObjects(bool /*create*/) {
  // No zone-object class exists yet, so no tripwire zone makes one.
  const InputController_c* input = InputController_c::Instance();
  const int mode = input != nullptr ? input->GetMode() : 0;
  if (mode == kModeKeepingSelectionA || mode == kModeKeepingSelectionB) return;
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->restoreStoredSelection();
}
