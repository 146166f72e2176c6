/*
 * Gathers the game AI's console registration behind one call.
 */
#include "game/ai/ConsoleRegistration.h"

namespace Con {

void registerGameAiEntries() {
  registerAIType();
}

}  // namespace Con
