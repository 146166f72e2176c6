#include "game/ai/ConsoleRegistration.h"

namespace Con {

void registerGameAiEntries() {
  registerPatherConsoleFunctions();
}

}  // namespace Con
