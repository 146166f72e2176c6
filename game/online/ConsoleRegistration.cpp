/*
 * Runs the console register functions of the online pages in one call.
 */
#include "game/online/ConsoleRegistration.h"

namespace Con {

void registerGameOnlineEntries() {
  registerFriendsListGlue();
  registerDiagnosticLobbyClient();
}

}  // namespace Con
