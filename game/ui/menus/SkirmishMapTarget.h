// SkirmishMapTarget_c: what the skirmish map screen changes on the map page
// it serves. The page holds the settings and rebuilds the level preview;
// each step moves one level option or the preset by -1 or +1 and the
// screen reads the settings back to show them.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/menus/MatchSettingsHolder.h"

class SkirmishMapTarget_c : public MatchSettingsHolder_c {
 public:
  // Width, height, room size, deterioration, rooms, doors, windows, cover.
  static constexpr int kOptions = 8;

  virtual std::int32_t GetMapPreset() const = 0;
  // The preview is being rebuilt.
  virtual bool IsBusy() const = 0;
  // One of the eight options in the order above.
  virtual void StepOption(int option, std::int32_t step) = 0;
  virtual void StepMapPreset(std::int32_t step) = 0;
  virtual void NewSeed() = 0;
  // An empty slot changes nothing.
  virtual void LoadMapSlot(int slot) = 0;
  virtual void SaveMapSlot(int slot, const std::string& name) = 0;
  // Accepts the map and goes back to the create page.
  virtual void Accept() = 0;
};
