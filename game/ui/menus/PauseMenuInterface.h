// PauseMenuInterface_c: the screen over a paused match. It lists the pause
// page's items as option rows, shows the match's title, map, sides and
// turn, the current mission's objective, and a popup in which the player
// names a map slot to save the match's level parameters into. A page
// rebuilt after a restart was chosen plays the outro instead of the rows.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/HJMenuInterface.h"

class PauseMenuTarget_c;

class PauseMenuInterface_c : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "InGamePause";
  static constexpr const char* kMoviePath = "QVLInterfaces/PauseMenu/PauseMenu.gfx";
  static constexpr std::uint32_t kOptionsItem = 0x93062A05u;
  static constexpr std::uint32_t kIgnoredItem = 0x15DF4DB0u;
  static constexpr std::uint32_t kRestartFlagItem = 0x62899AB2u;
  static constexpr std::int32_t kMaxNameLength = 16;

  bool ShowsBackground() const override { return false; }
  void OnPageRefreshed(std::uint32_t pageHash, FrontEndPage_c* page) override;
  // The answer to the question whether to save into the picked slot, and
  // the name typed for it.
  void OnSaveSlotAnswer(bool cancelled, std::int32_t result, int unused);
  void OnNameEntered(bool unchanged, const std::string& text, int unused);

  std::int32_t GetSlotIndex() const { return m_slotIndex; }
  const std::string& GetSlotName() const { return m_slotName; }
  // The four texts of the game information block, as last sent.
  struct GameInfo_s {
    std::string title, map, versus, turn;
  };
  // What the match manager shows: by match type, special skirmish and turn.
  static GameInfo_s MakeGameInfo();

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void SetupInput() override;

 private:
  PauseMenuTarget_c* Target() const;
  void Invoke(const char* method, std::initializer_list<uikit::Value> args = {});
  void SendMissionInfo();
  void PickSlot(std::int32_t slot);
  void OpenTextEntry();
  void Save();

  std::string m_slotName;
  std::int32_t m_slotIndex = 0;
};
