/*
 * Runs the HUD's console registration first, then the dialogs'.
 */
#include "game/ui/ConsoleRegistration.h"

namespace Con {

void registerGameUiEntries() {
  registerHUDConsoleFunctions();
  registerDialogConsoleFunctions();
}

}  // namespace Con
