#include "game/ui/ConsoleRegistration.h"

namespace Con {

void registerGameUiEntries() {
  registerDialogConsoleFunctions();
  registerHUDConsoleFunctions();
}

}  // namespace Con
