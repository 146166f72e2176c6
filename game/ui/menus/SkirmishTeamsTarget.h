// SkirmishTeamsTarget_c: what the skirmish teams screen changes on the page
// it serves: the two squads' counts, the squad preset, the copy of the
// player's squad to the opponent, and the ten saved squad slots. A page
// without saved slots shows ten empty ones and saves nothing.
#pragma once

#include <cstdint>
#include <string>

#include "game/match/MatchSettings.h"

class SkirmishTeamsTarget_c {
 public:
  static constexpr int kSlots = 10;

  virtual ~SkirmishTeamsTarget_c() = default;
  virtual MatchSettings& GetSettings() = 0;
  virtual bool IsMultiplayer() const { return false; }
  virtual std::int32_t GetSquadPreset() const = 0;
  // Team 1 is the player's, 2 the opponent's.
  virtual void ChangeSquadCount(std::int32_t team, std::int32_t kind, std::int32_t delta) = 0;
  virtual void StepSquadPreset(std::int32_t step) = 0;
  virtual void CopyTeam1ToTeam2() = 0;
  // Accepts the squads and goes back to the create page.
  virtual void Accept() = 0;
  virtual std::string GetTeamSlotName(int slot) const {
    (void)slot;
    return {};
  }
  virtual void LoadTeamSlot(int slot) { (void)slot; }
  virtual void SaveTeamSlot(int slot, const std::string& name) { (void)slot, (void)name; }
};
