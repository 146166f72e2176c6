#include "game/ai/ConsoleRegistration.h"

namespace Con {

void registerGameAiEntries() {
  registerPatherConsoleFunctions();
  registerAIType();
  registerAITypeConsoleFunctions();
  registerOpponentProcessConsoleFunctions();
  registerPlannerConsoleFunctions();
  registerThrowConsoleFunctions();
  registerAimingConsoleFunctions();
}

}  // namespace Con
