/*
 * Converts match settings to and from the form kept in the preferences, and saves or loads the
 * custom skirmish through that form. The two conversions mirror each other field by field, so a
 * setting added to one must be added to the other or it is lost between sessions. Saving converts
 * into the preferences in memory and then writes their file, while loading reads the memory alone.
 */
#include "game/frontend/pages/SkirmishSettingsRecord.h"

#include "game/campaign/QVLHJSaveGame.h"

// Several saved names don't tell their content: mapOption1 and mapOption2 hold the squad and map
// presets, mapOption3 the theme, firstWord the game mode and secondWord the turn limit. The
// opponent's names and friendsOnly are not stored.
void settingsToSaved(const MatchSettings& settings, SavedMatchSettings& saved) {
  const LevelGenSettings& level = settings.levelGen;
  saved.mapOption1 = static_cast<std::uint32_t>(settings.selection1);
  saved.mapOption2 = static_cast<std::uint32_t>(settings.selection2);
  saved.mapOption3 = static_cast<std::uint32_t>(settings.theme);
  // The random opponent bit is always added, whatever the settings held, since a chosen opponent
  // is not part of the record.
  saved.flags = settings.randomFlags | SavedMatchSettings::kRandomOpponent;
  saved.levelWidth = static_cast<std::uint32_t>(level.levelWidth);
  saved.levelHeight = static_cast<std::uint32_t>(level.levelHeight);
  saved.roomSize = static_cast<std::uint32_t>(level.roomSizePercentage);
  saved.deterioration = static_cast<std::uint32_t>(level.deteriorationPercentage);
  saved.symmetrical = level.symmetrical != 0;
  saved.rooms = static_cast<std::uint32_t>(level.numberOfRoomsPercentage);
  saved.doors = static_cast<std::uint32_t>(level.numberOfDoorsPercentage);
  saved.windows = static_cast<std::uint32_t>(level.numberOfWindowsPercentage);
  saved.cover = static_cast<std::uint32_t>(level.coverPercentage);
  saved.randomSeed = static_cast<std::uint32_t>(level.randomSeed);
  saved.firstWord = static_cast<std::uint32_t>(settings.options.gameMode);
  saved.darkMode = settings.options.darkMode;
  saved.secondWord = static_cast<std::uint32_t>(settings.options.cycles);
  saved.baseSpawning = static_cast<std::uint32_t>(settings.options.spawnType);
  saved.aiDifficulty = static_cast<std::uint32_t>(settings.options.aiDifficulty);
  saved.aiStyle = static_cast<std::uint32_t>(settings.options.aiStyle);
  for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
    saved.squad1[static_cast<std::size_t>(kind)] = static_cast<std::uint32_t>(settings.squad1.get(kind));
    saved.squad2[static_cast<std::size_t>(kind)] = static_cast<std::uint32_t>(settings.squad2.get(kind));
  }
}

// Overwrites the fields the record holds and leaves the others, such as the opponent's names, as
// the caller had them. Values are not checked against their ranges here; the team and map pages
// check the two presets when they are entered.
void settingsFromSaved(const SavedMatchSettings& saved, MatchSettings& settings) {
  LevelGenSettings& level = settings.levelGen;
  // The signed value survives the trip through the unsigned field: -1 is stored as 4294967295 and
  // comes back as -1.
  settings.selection1 = static_cast<std::int32_t>(saved.mapOption1);
  settings.selection2 = static_cast<std::int32_t>(saved.mapOption2);
  settings.theme = static_cast<std::int32_t>(saved.mapOption3);
  // Only the low eight bits fit the settings' flags.
  settings.randomFlags = static_cast<std::uint8_t>(saved.flags);
  level.levelWidth = static_cast<std::int32_t>(saved.levelWidth);
  level.levelHeight = static_cast<std::int32_t>(saved.levelHeight);
  level.roomSizePercentage = static_cast<std::int32_t>(saved.roomSize);
  level.deteriorationPercentage = static_cast<std::int32_t>(saved.deterioration);
  level.symmetrical = saved.symmetrical ? 1 : 0;
  level.numberOfRoomsPercentage = static_cast<std::int32_t>(saved.rooms);
  level.numberOfDoorsPercentage = static_cast<std::int32_t>(saved.doors);
  level.numberOfWindowsPercentage = static_cast<std::int32_t>(saved.windows);
  level.coverPercentage = static_cast<std::int32_t>(saved.cover);
  level.randomSeed = static_cast<std::int32_t>(saved.randomSeed);
  settings.options.gameMode = static_cast<std::int32_t>(saved.firstWord);
  settings.options.darkMode = saved.darkMode;
  settings.options.cycles = static_cast<std::int32_t>(saved.secondWord);
  settings.options.spawnType = static_cast<std::int32_t>(saved.baseSpawning);
  settings.options.aiDifficulty = static_cast<std::int32_t>(saved.aiDifficulty);
  settings.options.aiStyle = static_cast<std::int32_t>(saved.aiStyle);
  settings.squad1.clear();
  settings.squad2.clear();
  for (int kind = 0; kind < SquadCounts::kKinds; ++kind) {
    settings.squad1.set(kind, static_cast<std::int32_t>(saved.squad1[static_cast<std::size_t>(kind)]));
    settings.squad2.set(kind, static_cast<std::int32_t>(saved.squad2[static_cast<std::size_t>(kind)]));
  }
}

// Called when a custom skirmish's page is accepted. Without a save game nothing is kept, and the
// caller isn't told.
void saveCustomSkirmishSettings(const MatchSettings& settings) {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (!prefs) return;
  settingsToSaved(settings, prefs->Prefs().skirmishSettings);
  prefs->SavePrefsFile(false);
}

// Without a save game the settings stay as they were passed in, so the caller should fill them
// with usable values first.
void loadCustomSkirmishSettings(MatchSettings& settings) {
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance())
    settingsFromSaved(prefs->Prefs().skirmishSettings, settings);
}
