#include "game/online/ConsoleRegistration.h"

namespace Con {

void registerGameOnlineEntries() {
  registerFriendsListGlue();
}

}  // namespace Con
