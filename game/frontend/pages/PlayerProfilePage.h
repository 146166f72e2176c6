// The player profile page: one player's online statistics. Opened with the
// player to show, it asks the game server for the player's statistics
// document ("vorsk/playerStats.txt", a JSON object of string members) and
// turns it into items: one per statistic shown, the favourite weapon class
// and the favourite mode and side. Back returns to the page it came from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/ui/MenuPage.h"

class FrontEndManager_c;

namespace profile_item {
inline constexpr std::uint32_t kPlayerName = 0xFC43F1AFu;  // "PlayerName"
inline constexpr std::uint32_t kWaiting = 0xD928F6CEu;     // "WAITING"
inline constexpr std::uint32_t kName = 0x94903C54u;        // "Name"
inline constexpr std::uint32_t kFavouriteClass = 0xA0024F77u;
inline constexpr std::uint32_t kFavouriteModeSide = 0xE62AB430u;
// The two statistics always shown.
inline constexpr std::uint32_t kAlwaysShown[2] = {0xFD0ECF6Cu, 0x3D9C23CDu};
}  // namespace profile_item

class PlayerProfilePage_c : public MenuPage_c {
 public:
  // Larger documents, or more members, are refused.
  static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
  static constexpr std::size_t kMaxMembers = 64;

  explicit PlayerProfilePage_c(FrontEndManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;

  // The document's statistics for the player shown; false (nothing shown)
  // for a document that is not a JSON object of this player.
  bool ReadDocument(std::string_view text);
  const std::map<std::uint32_t, std::string>& GetValues() const { return m_values; }
  // The favourites' positions: the weapon class 0..4, and the mode and
  // side 0..9 (mode = position / 2, side flag = position % 2).
  std::size_t GetFavouriteClass() const { return m_favouriteClass; }
  std::size_t GetFavouriteModeSide() const { return m_favouriteModeSide; }

 private:
  FrontEndManager_c* m_frontEnd;
  std::string m_playerKey;
  std::string m_displayName;
  std::map<std::uint32_t, std::string> m_values;
  std::uint32_t m_returnPage = 0xA01114C0u;
  std::int32_t m_gameId = 0;
  std::size_t m_favouriteClass = 0;
  std::size_t m_favouriteModeSide = 0;
};

void registerPlayerProfilePage(FrontEndManager_c& frontEnd);
