// The settings pages of a custom skirmish: the match settings, the teams and
// the map. Each edits a working copy of the skirmish's settings, steps one
// setting at a time for its screen (a step of -1 or +1), and hands the copy
// back to the create page that owns it when the player accepts, or the copy
// it was given when the player backs out. The map page regenerates its
// background preview once a burst of changes has settled.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/match/LevelGenSettings.h"
#include "game/match/MatchSettings.h"
#include "game/match/SquadCounts.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/SkirmishMapTarget.h"
#include "game/ui/menus/SkirmishSettingsTarget.h"
#include "game/ui/menus/SkirmishTeamsTarget.h"

namespace skirmish_page {
inline constexpr std::uint32_t kMenu = 0x8E5527F1u;
inline constexpr std::uint32_t kCreate = 0x060A8DE5u;
inline constexpr std::uint32_t kSpecialCreate = 0x897CAA94u;
inline constexpr std::uint32_t kSettings = 0x892ADDDBu;
inline constexpr std::uint32_t kTeams = 0xCBF9DD4Cu;
inline constexpr std::uint32_t kMap = 0xDF1B5CE4u;
inline constexpr std::uint32_t kSpecialMap = 0xE97A8FF9u;
inline constexpr std::uint32_t kSpecialList = 0x0B4DB594u;
inline constexpr std::uint32_t kOnlineCreate = 0xC6E10782u;
inline constexpr std::uint32_t kOnlineSpecialCreate = 0xE722A1B1u;
inline constexpr std::uint32_t kOnlineSettings = 0xAF0E8942u;
inline constexpr std::uint32_t kInSimulation = 0xBD18F608u;
inline constexpr std::uint32_t kUnitColours = 0xAB9F6CD0u;
inline constexpr std::uint32_t kEndGame = 0x4B35A405u;
}  // namespace skirmish_page

// True for the modes whose level size and turn limit are their own:
// Secure, Hostage and Charge.
bool isFixedSizeMode(std::int32_t mode);

class SkirmishSubPage_c : public MenuPage_c, public SkirmishSettingsTarget_c {
 public:
  explicit SkirmishSubPage_c(PageManager_c* owner);

  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

  void StepTheme(std::int32_t step) override;
  void StepAIDifficulty(std::int32_t step) override;
  void StepAIStyle(std::int32_t step) override;
  void StepVisibility(std::int32_t step) override;
  void StepCycles(std::int32_t step) override;
  // Only an extermination, or a match whose mode is left to chance, has
  // a choice of base spawning.
  void StepBaseSpawning(std::int32_t step) override;
  bool CyclesAdjustable();
  // Hands the working copy to the create page, edited.
  void Accept() override;

  // The online match's choices. A game mode stepped over 0..4 starts from
  // the level and squads the page was entered with and takes the mode's
  // defaults; a mode chosen is no longer left to chance.
  void StepGameMode(std::int32_t step) override;
  // The manual's match types, which hand the settings back unchanged.
  void OpenMatchTypesManual() override;
  void SetRandomOpponent() override;
  // The opponent by player key and display name.
  void SetOpponent(const std::string& key, const std::string& name) override;
  // Hands the working copy to the online create page, edited; a custom
  // match's settings are kept in the preferences first.
  void AcceptOnline() override;

  MatchSettings& GetSettings() override { return m_settings; }
  MatchSettings& GetEntrySettings() override { return m_entrySettings; }
  bool IsArena() const override { return m_special; }
  bool IsSpecial() const { return m_special; }

 protected:
  // Reads a pending settings context into both copies.
  void TakeContext();
  std::uint32_t CreatePage() const;
  void HandBack(const MatchSettings& settings, bool settingsEdited, bool mapEdited);

  MatchSettings m_settings;
  MatchSettings m_entrySettings;
  bool m_special = false;
  std::int32_t m_specialIndex = 0;

 private:
  // Steps a value within 0..last, the random flag standing past both ends.
  void StepOrRandom(std::int32_t& value, std::uint8_t flag, std::int32_t last, std::int32_t step);
};

// The online match's settings page: back hands the settings it was
// entered with to the online create page.
class MatchSettingsPage_c : public SkirmishSubPage_c {
 public:
  explicit MatchSettingsPage_c(PageManager_c* owner) : SkirmishSubPage_c(owner) {}

  void OnBack() override;
  bool IsMultiplayer() const override { return true; }
};

class SkirmishTeamsPage_c : public SkirmishSubPage_c, public SkirmishTeamsTarget_c {
 public:
  static constexpr std::int32_t kCustomPreset = 10;
  static constexpr std::int32_t kNoPreset = 11;

  explicit SkirmishTeamsPage_c(PageManager_c* owner) : SkirmishSubPage_c(owner) {}

  void OnEnter() override;
  // A step of 0 applies the current preset again.
  void StepSquadPreset(std::int32_t step) override;
  void ChangeSquadCount(std::int32_t team, std::int32_t kind, std::int32_t delta) override;
  void CopyTeam1ToTeam2() override;
  // The ten saved squad slots of the preferences.
  std::string GetTeamSlotName(int slot) const override;
  // An empty slot changes nothing.
  void LoadTeamSlot(int slot) override;
  void SaveTeamSlot(int slot, const std::string& name) override;

  std::int32_t GetSquadPreset() const override { return m_squadPreset; }
  // One settings and one accept for both screens the page serves.
  MatchSettings& GetSettings() override { return SkirmishSubPage_c::GetSettings(); }
  void Accept() override { SkirmishSubPage_c::Accept(); }

 private:
  bool RocketsAllowed();
  void KeepCustom();

  std::int32_t m_squadPreset = 0;
  std::array<SquadCounts, 2> m_customSquads;
};

class SkirmishMapPage_c : public SkirmishSubPage_c, public SkirmishMapTarget_c {
 public:
  static constexpr std::int32_t kCustomPreset = 10;
  static constexpr std::int32_t kRandomPreset = 11;
  // Frames from the last change to the preview's generation.
  static constexpr std::int32_t kPreviewDelay = 90;
  // The page stays busy from this many frames before the generation.
  static constexpr std::int32_t kBusyLead = 30;

  explicit SkirmishMapPage_c(PageManager_c* owner) : SkirmishSubPage_c(owner) {}

  void OnEnter() override;
  void OnLeave() override;
  void OnBack() override;
  void Update() override;
  void Accept() override;

  void StepWidth(std::int32_t step) { StepLevelOption(0, step, true); }
  void StepHeight(std::int32_t step) { StepLevelOption(1, step, true); }
  void StepRoomSize(std::int32_t step) { StepLevelOption(2, step, false); }
  void StepDeterioration(std::int32_t step) { StepLevelOption(3, step, false); }
  void StepRooms(std::int32_t step) { StepLevelOption(5, step, false); }
  void StepDoors(std::int32_t step) { StepLevelOption(6, step, false); }
  void StepWindows(std::int32_t step) { StepLevelOption(7, step, false); }
  void StepCover(std::int32_t step) { StepLevelOption(8, step, false); }
  void StepMapPreset(std::int32_t step) override;
  // The options in the map screen's order: width, height, room size,
  // deterioration, rooms, doors, windows, cover.
  void StepOption(int option, std::int32_t step) override;
  void NewSeed() override;
  void Randomise();
  // The player moves a stick, a trigger or the pointer: the preview waits.
  void OnPlayerInput();
  // The ten saved map slots of the preferences; a loaded slot becomes the
  // custom map and is previewed, an empty one changes nothing.
  std::string GetMapSlotName(int slot) const;
  void LoadMapSlot(int slot) override;
  void SaveMapSlot(int slot, const std::string& name) override;

  std::int32_t GetMapPreset() const override { return m_mapPreset; }
  bool IsBusy() const override { return m_busy; }
  // One settings for both screens the page serves.
  MatchSettings& GetSettings() override { return SkirmishSubPage_c::GetSettings(); }
  bool IsPreviewPending() const { return m_regenPending; }
  std::int32_t GetPreviewCountdown() const { return m_regenCountdown; }

 private:
  void StepLevelOption(int option, std::int32_t step, bool size);
  void RequestPreview();
  void GeneratePreview();

  std::int32_t m_mapPreset = 0;
  LevelGenSettings m_customLevel;
  bool m_regenPending = false;
  bool m_busy = false;
  std::int32_t m_generationSeen = 0;
  std::int32_t m_regenCountdown = 0;
};
