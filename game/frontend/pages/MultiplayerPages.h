// The multiplayer section's pages: the multiplayer menu, whose items are
// open to a player logged in to the game server (the active games always),
// and the EULA page, which shows the EULA prompt and goes back to the menu
// once it is accepted or to the main menu once declined.
#pragma once

#include <cstdint>

#include "game/ui/MenuPage.h"

class FrontEndManager_c;

namespace multiplayer_item {
inline constexpr std::uint32_t kActiveGames = 0xFC0C42F8u;
inline constexpr std::uint32_t kQuickMatch = 0x98E4E0A1u;
inline constexpr std::uint32_t kCreateMatch = 0x11AB4A17u;
inline constexpr std::uint32_t kArenaMatch = 0x29B9D498u;
inline constexpr std::uint32_t kLobby = 0x9179B32Fu;
inline constexpr std::uint32_t kLeaderboards = 0x3ED0529Eu;
inline constexpr std::uint32_t kReplay = 0x38548E18u;
inline constexpr std::uint32_t kUnitColours = 0xA250AFDCu;
}  // namespace multiplayer_item

class MultiplayerMenuPage_c : public MenuPage_c {
 public:
  explicit MultiplayerMenuPage_c(FrontEndManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;

  void BuildMultiplayerMenu();

 private:
  void OpenActiveGames();
  void GotoWhenLoggedIn(std::uint32_t page);

  FrontEndManager_c* mFrontEnd;
  bool mShownLoggedIn;
  std::int32_t mShownGameCount = 0;
};

class EulaPage_c : public MenuPage_c {
 public:
  explicit EulaPage_c(FrontEndManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;

 private:
  FrontEndManager_c* mFrontEnd;
};

// The factories of the section, in their order.
void registerMultiplayerPages(FrontEndManager_c& frontEnd);
