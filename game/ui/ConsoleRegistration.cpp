#include "game/ui/ConsoleRegistration.h"

namespace Con {

void registerGameUiEntries() {
  registerDialogConsoleFunctions();
}

}  // namespace Con
