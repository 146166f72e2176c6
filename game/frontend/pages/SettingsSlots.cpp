/*
 * Reads and writes the named team and map slots held in the save game's preferences record. Every
 * access goes through one helper that first refreshes the record from the script variables and
 * then hands out a pointer to the live record, not a copy. A save checks the slot number, fetches
 * that record, builds a complete preset, sets it in the list and writes the preferences file.
 * Loading a map slot into the settings is a separate step that works on a preset the caller
 * already holds.
 */
#include "game/frontend/pages/SettingsSlots.h"

#include "game/campaign/QVLHJSaveGame.h"
#include "platform/os/DebugLog.h"

namespace settings_slots {
namespace {

// Null when there is no save game, so every caller tests the result before using it. Changes made
// through the pointer land in the save game's own record, which is why the save functions only
// have to call savePrefs afterwards.
PrefsRecord* freshPrefs() {
  QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance();
  if (!save) return nullptr;
  save->ReadPrefVariables();
  return &save->Prefs();
}

bool slotAllowed(int slot, const char* kind) {
  if (slot >= 0 && slot < TeamPresetList::kSlots) return true;
  // With ten slots, a request for slot 10 logs "slots are 0 to 9".
  os::debugLogLine("%s slot %d refused: slots are 0 to %d", kind, slot, TeamPresetList::kSlots - 1);
  return false;
}

void savePrefs() {
  if (QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance()) save->SavePrefsFile(false);
}

}  // namespace

std::string teamSlotName(int slot) {
  const PrefsRecord* prefs = freshPrefs();
  return prefs ? prefs->teamPresets.name(slot) : "";
}

std::string mapSlotName(int slot) {
  const PrefsRecord* prefs = freshPrefs();
  return prefs ? prefs->mapPresets.name(slot) : "";
}

const SquadPreset* teamSlot(int slot) {
  const PrefsRecord* prefs = freshPrefs();
  return prefs ? prefs->teamPresets.at(slot) : nullptr;
}

const LevelPreset* mapSlot(int slot) {
  const PrefsRecord* prefs = freshPrefs();
  return prefs ? prefs->mapPresets.at(slot) : nullptr;
}

bool saveTeamSlot(int slot, const std::string& name, std::int32_t squadPreset,
                  const SquadCounts& team1, const SquadCounts& team2) {
  if (!slotAllowed(slot, "team")) return false;
  PrefsRecord* prefs = freshPrefs();
  if (!prefs) return false;
  SquadPreset preset;
  preset.name = name;
  preset.value = static_cast<std::uint32_t>(squadPreset);
  // One loop fills both sides, indexed by squad kind. Each count is narrowed to eight bits, so it
  // has to lie in 0 to 255 to be read back unchanged.
  for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
    preset.side1[static_cast<std::size_t>(kind)] = static_cast<std::uint8_t>(team1.get(kind));
    preset.side2[static_cast<std::size_t>(kind)] = static_cast<std::uint8_t>(team2.get(kind));
  }
  prefs->teamPresets.set(slot, preset);
  savePrefs();
  return true;
}

bool saveMapSlot(int slot, const std::string& name, const LevelGenSettings& level) {
  if (!slotAllowed(slot, "map")) return false;
  PrefsRecord* prefs = freshPrefs();
  if (!prefs) return false;
  LevelPreset preset;
  preset.name = name;
  preset.levelWidth = static_cast<std::uint32_t>(level.levelWidth);
  preset.levelHeight = static_cast<std::uint32_t>(level.levelHeight);
  preset.roomSizePercentage = static_cast<std::uint32_t>(level.roomSizePercentage);
  preset.deteriorationPercentage = static_cast<std::uint32_t>(level.deteriorationPercentage);
  // Only zero or non-zero is kept, so a setting of 5 comes back from applyMapSlot as 1.
  preset.symmetrical = level.symmetrical != 0;
  preset.numberOfRoomsPercentage = static_cast<std::uint32_t>(level.numberOfRoomsPercentage);
  preset.numberOfDoorsPercentage = static_cast<std::uint32_t>(level.numberOfDoorsPercentage);
  preset.numberOfWindowsPercentage = static_cast<std::uint32_t>(level.numberOfWindowsPercentage);
  preset.coverPercentage = static_cast<std::uint32_t>(level.coverPercentage);
  preset.randomSeed = static_cast<std::uint32_t>(level.randomSeed);
  prefs->mapPresets.set(slot, preset);
  savePrefs();
  return true;
}

// The mirror of the field copies in saveMapSlot: a level parameter added to one has to be added to
// the other, or it is lost between saving and loading. The casts undo the ones made there, so a
// seed of -1, stored as 4294967295, returns as -1.
void applyMapSlot(const LevelPreset& slot, LevelGenSettings& level) {
  level.levelWidth = static_cast<std::int32_t>(slot.levelWidth);
  level.levelHeight = static_cast<std::int32_t>(slot.levelHeight);
  level.roomSizePercentage = static_cast<std::int32_t>(slot.roomSizePercentage);
  level.deteriorationPercentage = static_cast<std::int32_t>(slot.deteriorationPercentage);
  level.symmetrical = slot.symmetrical ? 1 : 0;
  level.numberOfRoomsPercentage = static_cast<std::int32_t>(slot.numberOfRoomsPercentage);
  level.numberOfDoorsPercentage = static_cast<std::int32_t>(slot.numberOfDoorsPercentage);
  level.numberOfWindowsPercentage = static_cast<std::int32_t>(slot.numberOfWindowsPercentage);
  level.coverPercentage = static_cast<std::int32_t>(slot.coverPercentage);
  level.randomSeed = static_cast<std::int32_t>(slot.randomSeed);
}

}  // namespace settings_slots
