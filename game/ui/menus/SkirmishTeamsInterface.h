// SkirmishTeamsInterface: how many units of each of the five types each
// team fields, with the squad preset, the copy of the player's squad to the
// opponent, and saving and loading both squads in ten named slots. The page
// behind it applies every change; the screen shows the counts.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/HJMenuInterface.h"

class SkirmishTeamsTarget_c;

class SkirmishTeamsInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "SkirmishTeamsInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/SkirmishTeams/SkirmishTeams.gfx";
  static constexpr std::uint32_t kCountChangedCall = 0x3165599Du;
  static constexpr std::uint32_t kSlotChosenCall = 0x21F5FA02u;
  static constexpr std::uint32_t kTextEntryCall = 0xFDCE6585u;
  static constexpr std::int32_t kMaxNameLength = 16;

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  // The answer to the question whether to save into the slot.
  void OnSaveSlotAnswer(bool cancelled, std::int32_t result, int unused);
  // The name typed for the slot.
  void OnNameEntered(bool unchanged, const std::string& text, int unused);

  bool IsSaveMode() const { return m_saveMode; }
  std::int32_t GetChosenSlot() const { return m_slot; }
  const std::string& GetSlotName() const { return m_slotName; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;

 private:
  SkirmishTeamsTarget_c* Target() const;
  void UpdateValues();
  void ShowSlotList(bool save);
  void ChooseSlot(std::int32_t slot);
  void OpenTextEntry();
  void Invoke(const char* method, const uikit::Value* args, unsigned count);

  bool m_saveMode = false;
  std::int32_t m_slot = 0;
  std::string m_slotName;
};
