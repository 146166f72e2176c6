/*
 * Maps a game type's index to its server and display names through two parallel tables, and draws
 * an index when the options hold none in range. Text is matched against server names only, so a
 * failed lookup passes on as -1 and then null.
 */
#include "game/match/GameTypes.h"

#include <array>
#include <cctype>

#include "game/match/MatchGameOptions.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Both tables share one index order, so an entry moved here must move in kDisplayNames too.
constexpr std::array<const char*, kGameTypeCount> kServerNames = {
    "Extermination", "Secure2", "Disputed", "HostageCamp", "Charge"};
constexpr std::array<const char*, kGameTypeCount> kDisplayNames = {
    "Extermination", "Secure", "Disputed", "Hostage", "Charge"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool isGameType(int index) {
  return index >= 0 && index < kGameTypeCount;
}

}  // namespace

const char* gameTypeDisplayNameByIndex(int index) {
  return isGameType(index) ? kDisplayNames[static_cast<std::size_t>(index)] : nullptr;
}

const char* gameTypeServerName(int index) {
  return isGameType(index) ? kServerNames[static_cast<std::size_t>(index)] : nullptr;
}

int gameTypeIndexFromName(std::string_view name) {
  for (std::size_t i = 0; i < kServerNames.size(); ++i) {
    if (equalsIgnoringCase(name, kServerNames[i])) return static_cast<int>(i);
  }
  return -1;
}

const char* gameTypeDisplayName(std::string_view serverName) {
  return gameTypeDisplayNameByIndex(gameTypeIndexFromName(serverName));
}

// A draw is not stored in the const options, so a second call may return another type.
int resolveGameMode(const MatchGameOptions& options) {
  if (isGameType(options.gameMode)) return options.gameMode;
  return Platform::random().nextInRange(0, kGameTypeCount - 1);
}
