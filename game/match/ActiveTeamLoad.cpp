// Loading a turn file for the side this machine plays: the encounter and its
// worlds, the multiplayer commands that came with it, the arena and theme
// they name, the seek to the turn start and the turn boundary of every plan.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/Console.h"

namespace {

// The integer at the start of text; false when there is none or it does not
// fit an int32.
bool leadingInteger(const char* text, std::int32_t& value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<std::int32_t>(parsed);
  return true;
}

}  // namespace

bool VorskManager::loadEncounterForActiveTeam(const char* path, bool doTurnBoundary,
                                              std::string* error) {
  WorldState* world = loadEncounterFile(path, true, error);
  if (world == nullptr) return false;
  resetForLoad(true, world);
  for (std::int32_t i = 0; i < m_nMPC; ++i) {
    const std::string command = m_mpCommands[i];
    Con::executef("execMPCommand", command);
  }
  applyArenaThemeCommands();
  const bool turnVising = m_disableTurnVising;
  m_disableTurnVising = true;
  goToTime(turnStartTime);
  if (m_planEditor != nullptr) m_planEditor->restoreStoredSelection(m_currentWorld);
  m_disableTurnVising = turnVising;
  if (doTurnBoundary && !m_aiProcess) turnBoundaryStuff(false);
  return true;
}

void VorskManager::applyArenaThemeCommands() {
  SpecialSkirmishList_c* list = getSpecialSkirmishList();
  bool arenaSeen = false;
  for (std::int32_t i = 0; i < m_nMPC; ++i) {
    const std::string& command = m_mpCommands[i];
    std::size_t at = command.find("$arena ");
    if (at != std::string::npos) {
      std::int32_t arena = 0;
      // An arena the list does not hold is not taken: its theme would land
      // outside the list.
      if (leadingInteger(command.c_str() + at + 7, arena) && arena >= 1 &&
          arena <= list->GetCount()) {
        arenaNumber = arena;
        arenaSeen = true;
      } else {
        logConsoleRefusal("applyArenaThemeCommands", "no such arena: " + command);
      }
    }
    at = command.find("$theme ");
    if (at == std::string::npos || !arenaSeen) continue;
    std::int32_t theme = 0;
    SpecialSkirmishEntry* entry = list->GetEntry(arenaNumber - 1);
    if (leadingInteger(command.c_str() + at + 7, theme) && entry != nullptr)
      entry->theme = theme;
    else
      logConsoleRefusal("applyArenaThemeCommands", "the theme is no integer: " + command);
  }
}
