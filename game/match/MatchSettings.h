// MatchSettings: the choices of a skirmish or custom match (its game
// options, the generated level's parameters, two squads, the presets and the
// theme) and the flags that leave a choice to chance. A console class: scripts read it through the
// "Get..." methods. Random draws use the platform generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/LevelGenSettings.h"
#include "game/match/MatchGameOptions.h"
#include "game/match/SquadCounts.h"
#include "platform/script/SimObject.h"

class MatchSettings : public SimObject {
  DECLARE_CONSOLE_CLASS(MatchSettings, SimObject)

 public:
  enum GameMode { kExtermination = 0, kSecure = 1, kDisputed = 2, kHostage = 3, kCharge = 4 };
  enum RandomBit {
    kRandomTurnLimit = MatchGameOptions::kRandomCycles,
    kRandomDarkMode = MatchGameOptions::kRandomVisibility,
    kRandomBaseSpawning = MatchGameOptions::kRandomSpawnType,
    kRandomGameMode = MatchGameOptions::kRandomGameType,
    kRandomOpponent = MatchGameOptions::kRandomOpponent,
    kRandomAIDifficulty = MatchGameOptions::kRandomAIDifficulty,
    kRandomAIStyle = MatchGameOptions::kRandomAIStyle,
  };
  // The presets and theme left to chance.
  static constexpr std::int32_t kNoSquadPreset = 11;
  static constexpr std::int32_t kRandomMapPreset = 11;
  static constexpr std::int32_t kRandomTheme = 6;

  MatchSettings();

  // Copies every value.
  void copyFields(const MatchSettings& other);
  // Copies every value; the copy's level parameters are its own (their
  // option tables are shared constants), so changing them leaves the
  // source as it was.
  void copyFrom(const MatchSettings& other) { copyFields(other); }
  // Random settings for a skirmish on a new map: only the opponent left to
  // chance, no squad preset, a random map preset and theme, every game
  // option drawn (the game type kept random until first read), then the
  // level parameters drawn for the game type that read resolves.
  void ResetToRandom();
  // The packed record passed between pages and to the saved preferences.
  std::vector<std::uint8_t> pack() const;
  // Reads a packed record; a short or malformed one changes nothing (false).
  // The squad counts go through SquadCounts::set, so the limits hold.
  bool unpack(const std::uint8_t* data, std::size_t size);
  // Draws every value whose random flag is set, then clears the flags.
  void flushChangeFlags();
  void setGameModeDefaults(int mode);

  // The game mode; a random mode (-1, or any value outside 0..4) is drawn
  // on the first read and kept, so every reader agrees.
  std::int32_t getGameMode();

  // The texts the settings screens show (MatchSettingsTexts.cpp), localised
  // by tag; each is shared and valid until the next call of its kind.
  enum PercentageSetting {
    kRoomSizeText,
    kDeteriorationText,
    kRoomsText,
    kDoorsText,
    kWindowsText,
    kCoverText
  };
  enum Choice { kGameModeText, kAIDifficultyText, kAIStyleText, kBaseSpawningText, kDarkModeText };
  // The turn limit, or the word for random while it is left to chance.
  const char* getNumberOrRandomText() const;
  // One of three texts: exactly 50, below 50, above 50.
  const char* getPercentageText(PercentageSetting setting) const;
  // By width + height: above 2100, above 1800, up to 1500, otherwise.
  const char* getLevelSizeText() const;
  const char* getLevelWidthText() const;
  const char* getLevelHeightText() const;
  // The choice's value text, or the word for random while it is left to chance.
  const char* getChoiceText(Choice choice) const;
  // "Random" while the opponent is left to chance, else the opponent's
  // player key: the opponent the game server is asked for.
  const char* getOpponentNameText() const;
  // The word for random while the opponent is left to chance, else the
  // record's second text, the opponent's display name.
  const char* getExtraNameText() const;

  MatchGameOptions options;
  LevelGenSettings levelGen;
  SquadCounts squad1;
  SquadCounts squad2;
  std::uint8_t randomFlags = kRandomOpponent;
  std::int32_t selection1 = 11;
  std::int32_t selection2 = 11;
  std::int32_t selection3 = 6;
  std::int32_t extra = 0;
  // The level theme an encounter file carries: 0 to 5, or 6 while it is left
  // to chance.
  std::int32_t theme = 0;
  std::uint8_t trailingBytes[4] = {0, 0, 0, 0};
};
