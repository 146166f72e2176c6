// ListMenuInterface: the screen that shows every plain menu page (the main,
// campaign, tutorial, profile, multiplayer, extras and manuals menus, the
// campaign replays and the replay channels) as a list of option rows. Each
// build turns the page's items into "qvl.OptionDesc" rows, chooses the title
// and sends everything in one "buildScreen" call; a row the player chooses
// comes back as BUTTON_PRESS and activates its page item. Three item ids
// steer the build instead of showing as rows: the row to highlight, the
// heading (title and back button) and the extra flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/HJMenuInterface.h"

class ListMenuInterface : public HJMenuInterface {
 public:
  static constexpr const char* kMoviePath = "QVLInterfaces/ListMenu/ListMenu.gfx";
  static constexpr const char* kInterfaceName = "ListMenuInterface";
  static constexpr std::uint32_t kHighlightItem = 0x77AD9BADu;
  static constexpr std::uint32_t kHeadingItem = 0xCDD869D9u;  // "HEADING"
  static constexpr std::uint32_t kExtraFlagItem = 0x62F4B1BEu;

  // What the multiplayer menu shows of the player, from the front end.
  struct PlayerInfo_s {
    bool validLogin = true;
    std::string playerName = "?";
    std::int32_t openGames = 0;
    bool profileAvailable = false;
    // Level, wins, losses, draws and the global rank.
    std::int32_t profile[5] = {};
  };
  using PlayerInfoSource_t = std::function<PlayerInfo_s()>;
  // The front end tells the screen where the player's details come from;
  // without a source the defaults above show.
  static void SetPlayerInfoSource(PlayerInfoSource_t source);

  ListMenuInterface() { m_screenGroup = 2; }

  std::int32_t GetSelectedRow() const { return m_selectedRow; }
  std::uint32_t GetPreviousPageType() const { return m_previousPageType; }

  void OnActivated() override { SetAcceptsInput(true); }
  void OnPageRefreshed(std::uint32_t pageHash, FrontEndPage_c* page) override;
  bool PlaysOutroOnLeave(std::uint32_t screenKey) const override;
  void PlayInterfaceIntro() override;

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void SetupInput() override;

 private:
  std::uint32_t m_previousPageType = 0;
  std::int32_t m_selectedRow = -1;
};
