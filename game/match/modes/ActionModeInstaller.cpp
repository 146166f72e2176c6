#include "game/match/modes/ActionModeInstaller.h"

#include <memory>

#include "game/input/InputController.h"
#include "game/match/modes/FreeViewMode.h"
#include "game/match/modes/PathMode.h"

void installActionModes(InputController_c& controller) {
  controller.InstallMode(ActionModeBase::kPathMode, std::make_unique<PathMode>());
  controller.InstallMode(ActionModeBase::kFreeViewMode, std::make_unique<FreeViewMode>());
}
