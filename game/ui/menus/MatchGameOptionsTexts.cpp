// MatchGameOptions::SetPageTexts: the record as the page texts the open
// games' filter shows.
#include <string>

#include "game/match/GameTypes.h"
#include "game/match/MatchGameOptions.h"
#include "game/ui/FrontEndPage.h"

namespace {

constexpr std::uint32_t kGameModeId = 0x5B2DA7B6u;   // "GAMEMODE"
constexpr std::uint32_t kTurnLimitId = 0xF16B0C45u;  // "TURNLIMIT"
constexpr std::uint32_t kFriendsId = 0x067F8FD1u;    // "FRIENDSMODE"
constexpr std::uint32_t kDarkModeId = 0x856FD500u;   // "DARKMODE"
constexpr std::uint32_t kNearId = 0x4562F7EAu;       // "NEARMODE"
constexpr std::uint32_t kOpponentId = 0x3FB70C9Au;   // "OPPONENT"

}  // namespace

void MatchGameOptions::SetPageTexts(std::uint32_t flags, FrontEndPage_c* page) const {
  if (!page) return;
  if (flags & kGameModeText) {
    // Past the five modes the text stays empty rather than reading out of
    // the name table.
    const char* name = gameMode >= 0 && gameMode < 5 ? gameTypeDisplayNameByIndex(gameMode) : "";
    page->SetText(kGameModeId, name);
  }
  if (flags & kTurnLimitText) page->SetText(kTurnLimitId, std::to_string(cycles).c_str());
  if (flags & kFriendsText) page->SetText(kFriendsId, friendsOnly ? "Friends" : "All");
  if (flags & kDarkModeText) page->SetText(kDarkModeId, darkMode ? "Dark" : "Light");
  if (flags & kNearText) page->SetText(kNearId, nearMode ? "Near" : "");
  if (flags & kOpponentText) page->SetText(kOpponentId, opponentName.c_str());
}
