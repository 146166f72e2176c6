// SkirmishSettingsInterface: the column of spinners of a match's settings
// (theme, opponent, game mode, AI difficulty and style, base spawning,
// visibility, respawn cycles). It serves the multiplayer match-settings page
// and the skirmish settings page: each step the player makes goes to the
// page, which changes its settings, and the spinners are sent again. The
// arena variant of both leaves out the game-mode and spawn spinners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/HJMenuInterface.h"

class SkirmishSettingsTarget_c;

class SkirmishSettingsInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "SkirmishSettingsInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/SkirmishSettings/SkirmishSettings.gfx";
  static constexpr std::uint32_t kOnlineSettingsPage = 0xAF0E8942u;

  // The player's friends as the front end knows them: (user id, display
  // name) in list order, and whether the list has arrived.
  struct FriendList_s {
    bool ready = false;
    std::vector<std::pair<std::string, std::string>> friends;
  };
  using FriendListSource_t = std::function<FriendList_s()>;
  static void SetFriendListSource(FriendListSource_t source);

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  // The answer to the start confirmation.
  void OnStartConfirmAnswer(bool cancelled, std::int32_t result, int unused);

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void SetupInput() override;

 private:
  SkirmishSettingsTarget_c* Target() const;
  void UpdateSpinners(bool initial);
  void ShowFriendList();
  void ChooseFriend(const std::string& name);
  void Confirm();

  std::uint32_t m_pageId = 0;
};
