// SkirmishSettingsTarget_c: what the skirmish settings screen changes on the
// page it serves. The page holds the settings; each step moves one setting
// by -1 or +1 and the screen reads the settings back to show them. The
// multiplayer operations do nothing on a page that has none.
#pragma once

#include <cstdint>
#include <string>

#include "game/match/MatchSettings.h"
#include "game/ui/menus/MatchSettingsHolder.h"

class SkirmishSettingsTarget_c : public MatchSettingsHolder_c {
 public:
  // The settings as the page received them, untouched.
  virtual MatchSettings& GetEntrySettings() = 0;
  // A special skirmish in an arena: no game-mode or spawn choice.
  virtual bool IsArena() const = 0;
  virtual std::int32_t GetLevelPreset() const { return MatchSettings::kRandomMapPreset; }
  virtual std::int32_t GetSquadPreset() const { return MatchSettings::kNoSquadPreset; }

  virtual void StepTheme(std::int32_t step) = 0;
  virtual void StepAIDifficulty(std::int32_t step) = 0;
  virtual void StepAIStyle(std::int32_t step) = 0;
  virtual void StepBaseSpawning(std::int32_t step) = 0;
  virtual void StepVisibility(std::int32_t step) = 0;
  virtual void StepCycles(std::int32_t step) = 0;
  // Accepts the settings and moves on.
  virtual void Accept() = 0;

  virtual void StepGameMode(std::int32_t step) { (void)step; }
  virtual void OpenMatchTypesManual() {}
  virtual void SetRandomOpponent() {}
  virtual void SetOpponent(const std::string& id, const std::string& name) { (void)id, (void)name; }
  virtual void AcceptOnline() {}
};
