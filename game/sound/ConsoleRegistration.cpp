/*
 * Runs the audio console registration through a single entry point.
 */
#include "game/sound/ConsoleRegistration.h"

namespace Con {

void registerGameSoundEntries() {
  registerAudioConsoleFunctions();
}

}  // namespace Con
