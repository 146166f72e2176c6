// The texts the settings screens show for a match's settings, looked up by
// tag in the localisation tables ("{?TAG}" when no table has the tag). Each
// function gives the shared text of its kind, valid until its next call.
#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/core/string/TextString.h"
#include "engine/system/Localisation.h"
#include "game/match/MatchSettings.h"

namespace {

// The localised text of the tag into the shared text.
const char* localised(std::string& shared, const std::string& tag) {
  // The found text lives in a local, so it is copied into the caller's static string before the
  // pointer is returned. A tag that is found but has no data gives an empty text, not the "{?TAG}"
  // form.
  const qvl::Localisation_c* localisation = qvl::Localisation_c::GetInstance();
  qvl::TextString_c text;
  if (localisation != nullptr && localisation->CopyString(qvl::hashString(tag.c_str()), text))
    shared = text.Data() != nullptr ? text.Data() : "";
  else
    shared = "{?" + tag + "}";
  return shared.c_str();
}

// The localised number format of the tag filled with the value.
const char* localisedNumber(std::string& shared, const char* tag, std::int32_t value) {
  // Without a format for the tag the bare digits are shown, so a width of 900 still reads "900"
  // rather than a tag name.
  const qvl::Localisation_c* localisation = qvl::Localisation_c::GetInstance();
  qvl::TextString_c text;
  if (localisation != nullptr && localisation->FormatString(qvl::hashString(tag), text, value))
    shared = text.Data() != nullptr ? text.Data() : "";
  else
    shared = std::to_string(value);
  return shared.c_str();
}

constexpr const char* kRandomTag = "SETTINGS_RANDOM";

// Indexed by PercentageSetting, so the order must match that enum and the values array in
// getPercentageText.
const char* kPercentageTags[] = {"SETTINGS_ROOMSIZE", "SETTINGS_DETERIORATION", "SETTINGS_ROOMS",
                                 "SETTINGS_DOORS",    "SETTINGS_WINDOWS",       "SETTINGS_COVER"};

}  // namespace

const char* MatchSettings::getNumberOrRandomText() const {
  // Each function has its own static text, so results of different functions can be held side by
  // side, while a second call of the same one overwrites the first.
  static std::string s_text;
  // The flag is tested first because cycles still holds a number while the limit is left to
  // chance.
  if (randomFlags & kRandomTurnLimit) return localised(s_text, kRandomTag);
  s_text = std::to_string(options.cycles);
  return s_text.c_str();
}

const char* MatchSettings::getPercentageText(PercentageSetting setting) const {
  static std::string s_text;
  const std::int32_t values[] = {
      levelGen.roomSizePercentage,        levelGen.deteriorationPercentage,
      levelGen.numberOfRoomsPercentage,   levelGen.numberOfDoorsPercentage,
      levelGen.numberOfWindowsPercentage, levelGen.coverPercentage};
  // The unsigned cast turns a negative setting into a huge index, so the single test below covers
  // both ends.
  const auto index = static_cast<std::size_t>(setting);
  if (index >= std::size(values)) return localised(s_text, "SETTINGS_UNKNOWN");
  const std::int32_t value = values[index];
  // A room size of 49 gives SETTINGS_ROOMSIZE_LOW, 50 gives _MEDIUM and 51 gives _HIGH.
  const char* level = value == 50 ? "_MEDIUM" : value < 50 ? "_LOW" : "_HIGH";
  return localised(s_text, std::string(kPercentageTags[index]) + level);
}

const char* MatchSettings::getLevelSizeText() const {
  static std::string s_text;
  // With the mode defaults, secure gives 900 + 900 = 1800, which is medium because the bound is
  // exclusive; charge gives 1900, large; hostage gives 2200, huge.
  const std::int32_t size = levelGen.levelWidth + levelGen.levelHeight;
  const char* tag = size > 2100    ? "SETTINGS_LEVEL_HUGE"
                    : size > 1800  ? "SETTINGS_LEVEL_LARGE"
                    : size <= 1500 ? "SETTINGS_LEVEL_SMALL"
                                   : "SETTINGS_LEVEL_MEDIUM";
  return localised(s_text, tag);
}

const char* MatchSettings::getLevelWidthText() const {
  static std::string s_text;
  return localisedNumber(s_text, "SETTINGS_LEVEL_DIMENSION", levelGen.levelWidth);
}

const char* MatchSettings::getLevelHeightText() const {
  static std::string s_text;
  return localisedNumber(s_text, "SETTINGS_LEVEL_DIMENSION", levelGen.levelHeight);
}

const char* MatchSettings::getChoiceText(Choice choice) const {
  static std::string s_text;
  // One row per Choice, in the enum's order: the tag's stem, the flag that leaves the choice to
  // chance, and the number that completes the tag.
  struct Row {
    const char* tag;
    std::uint8_t randomBit;
    std::int32_t value;
  };
  const Row rows[] = {
      {"SETTINGS_MODE_", kRandomGameMode, options.gameMode},
      {"SETTINGS_AIDIFFICULTY_", kRandomAIDifficulty, options.aiDifficulty},
      {"SETTINGS_AISTYLE_", kRandomAIStyle, options.aiStyle},
      {"SETTINGS_BASESPAWNING_", kRandomBaseSpawning, options.spawnType == 1 ? 1 : 0},
      {"SETTINGS_DARKMODE_", kRandomDarkMode, options.darkMode ? 1 : 0},
  };
  const auto index = static_cast<std::size_t>(choice);
  if (index >= std::size(rows)) return localised(s_text, "SETTINGS_UNKNOWN");
  const Row& row = rows[index];
  // A negative value also counts as random, which covers a game mode of -1 whose flag is already
  // clear.
  if ((randomFlags & row.randomBit) != 0 || row.value < 0) return localised(s_text, kRandomTag);
  // Game mode 3 looks up SETTINGS_MODE_3, so each value a row can hold needs its own tag in the
  // tables.
  return localised(s_text, row.tag + std::to_string(row.value));
}

const char* MatchSettings::getOpponentNameText() const {
  // The pointer leads into options.opponentName itself, so it lasts only until that name changes
  // or this object goes.
  return (randomFlags & kRandomOpponent) != 0 ? "Random" : options.opponentName.c_str();
}

const char* MatchSettings::getExtraNameText() const {
  static std::string s_text;
  if ((randomFlags & kRandomOpponent) != 0) return localised(s_text, kRandomTag);
  // Copied into the static text, so the result does not depend on this object living on.
  s_text = options.extraName;
  return s_text.c_str();
}
