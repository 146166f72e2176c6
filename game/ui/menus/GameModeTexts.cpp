/*
 * Turns a game type's index, a server's name for it or a search's side into text for the screens.
 * The server name is first made an index, so both ways share one range check and one fallback.
 */
#include "game/ui/menus/GameModeTexts.h"

#include "game/match/GameTypes.h"
#include "game/match/MatchGameOptions.h"
#include "game/ui/LocalisedText.h"

namespace {

// Indexed by game type; the limit of 5 in the functions below must match its size.
constexpr std::uint32_t kModeTexts[5] = {0xF8B1CEA0u, 0x668D455Eu, 0x70D6BDEDu, 0xF658B364u,
                                         0x54E4D409u};
constexpr std::uint32_t kDarkSideText = 0x1E662223u;
constexpr std::uint32_t kLightSideText = 0xEDEB45B9u;

}  // namespace

std::string getGameTypeShortName(std::int32_t gameType) {
  return gameType >= 0 && gameType < 5 ? gameTypeDisplayNameByIndex(gameType) : "";
}

std::string gameModeDisplayName(std::int32_t gameType) {
  if (gameType < 0 || gameType >= 5) return "";
  const std::string text = localisedText(kModeTexts[gameType]);
  return text.empty() ? getGameTypeShortName(gameType) : text;
}

std::string getGameTypeDisplayName(std::string_view serverName) {
  return gameModeDisplayName(gameTypeIndexFromName(serverName));
}

std::string sideFilterText(const MatchGameOptions& settings) {
  return localisedText(settings.darkMode ? kDarkSideText : kLightSideText);
}
