/*
 * Keeps a fixed set of command strings: a list longer than the slots is cut short, and reading
 * outside them gives a shared empty string.
 */
#include <algorithm>

#include "game/match/VorskManager.h"

const std::string& VorskManager::getCommand(int index) const {
  static const std::string kEmpty;
  return index >= 0 && index < kCommandSlots ? m_mpCommands[index] : kEmpty;
}

void VorskManager::setCommands(const std::vector<std::string>& commands) {
  const int count = static_cast<int>(std::min<std::size_t>(commands.size(), kCommandSlots));
  for (int i = 0; i < count; ++i) m_mpCommands[i] = commands[static_cast<std::size_t>(i)];
  m_nMPC = count;
}
