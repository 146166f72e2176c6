// PrefsRecord: every value of the preferences file "HJSGPrefs.sav" apart
// from the statistics and the mission progress, with its default. Fields
// that a script variable names are bound to that variable by
// QVLHJSaveGame_c, so the record and the variable share one value.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/match/NamedPresetList.h"

// A match set-up as the preferences keep it (the last skirmish and the last
// custom online game). The random flags always hold 16 (the opponent left to
// chance) once read.
struct SavedMatchSettings {
  static constexpr std::uint32_t kRandomOpponent = 16;

  std::uint32_t mapOption1 = 11;
  std::uint32_t mapOption2 = 11;
  // The level theme, 6 while it is left to chance.
  std::uint32_t mapOption3 = 6;
  std::uint32_t flags = kRandomOpponent;
  std::uint32_t levelWidth = 900;
  std::uint32_t levelHeight = 900;
  std::uint32_t roomSize = 50;
  std::uint32_t deterioration = 50;
  bool symmetrical = false;
  std::uint32_t rooms = 50;
  std::uint32_t doors = 50;
  std::uint32_t windows = 50;
  std::uint32_t cover = 50;
  std::uint32_t randomSeed = 0;
  // The game type.
  std::uint32_t firstWord = 0;
  bool firstByte = false;
  bool darkMode = false;
  bool thirdByte = false;
  // The turn limit.
  std::uint32_t secondWord = 10;
  std::uint32_t baseSpawning = 0;
  std::uint32_t aiDifficulty = 0;
  std::uint32_t aiStyle = 0;
  // Counts per unit kind: machine gun, shotgun, sniper, rocket, grenade.
  std::array<std::uint32_t, 5> squad1 = {};
  std::array<std::uint32_t, 5> squad2 = {};

  bool operator==(const SavedMatchSettings&) const = default;
};

struct PrefsRecord {
  static constexpr int kSkirmishSlots = 64;
  // The line every saved skirmish slot starts with; the scripts read it.
  static const char* const kDefaultSkirmishLine;

  // The defaults, with the profile name in currentProfile and profilesList,
  // a new random seed in both settings records, and the display and
  // language given.
  static PrefsRecord defaults(const std::string& profile, std::uint32_t displayWidth,
                              std::uint32_t displayHeight, std::uint32_t language);

  std::string StartupProject = "Vorsk";
  std::string t1colour = "1 1 0 1";
  std::string t2colour = "1 0 0 1";
  std::string speccolour = "0 0.7 1 0.5";
  std::string friendCivColour = "0 0.7 1 1";
  std::string enemyCivColour = "0.5 0.2 1 1";
  std::string defaultdarkStatus = "1 0 0 0 0 0 0 0 0 0 0 0";
  std::string level3darkStatus = "1 0 1 0 1 0 1 0 1 0";
  std::string darkStatus = "1 0 0 0 0 0 0 0 0 0 0 0";
  std::string ignoreGames;
  std::string currentProfile;
  std::string profilesList;
  std::array<std::string, kSkirmishSlots> savedNames;
  std::array<std::string, kSkirmishSlots> savedSettings;
  std::string altServerToUse;
  std::string hotseatP1 = "Player 1";
  std::string hotseatP2 = "Player 2";
  std::string loginUsername;
  // Never written: the login is the online service's ticket (a value read
  // from an older file lives until the next save).
  std::string loginPw;
  bool waypointMoveColCheck = true;
  bool savePassword = true;
  bool tooltipsDisabled = true;
  bool haventLoggedInBefore = true;
  bool midSaveEnabled = false;
  bool useAIProcess = false;
  bool haventShownIGCWarning = true;
  // The game list has merged a server list once (the first merge announces
  // nothing); the file's first reserved flag, false in every older file.
  bool gameListMerged = false;
  std::int32_t altServerPortToUse = 28021;
  // Uses left of the alternative turn outcome; saved after each use.
  std::uint8_t turnOutcomeAllowance = 5;
  // Bit n-1: tutorial n completed; bit 2: the player restarted the campaign.
  std::uint8_t tutorialFlags = 0;
  std::int32_t netPort = 28000;
  std::int32_t netRegionMask = 2;
  std::int32_t eulaAcceptedHash = 0;
  std::string audioDriver = "OpenAL";
  bool forceMaxDistanceUpdate = false;
  bool environmentEnabled = false;
  float masterVolume = 0.8f;
  float sfxVolume = 1.0f;
  float musicVolume = 1.0f;
  float menumusicVolume = 0.5f;
  std::string master0 = "2:127.0.0.1:28002";
  std::string serverName = "VAV Server";
  std::string playerName = "VAV Player";
  std::int32_t serverPort = 28000;
  std::int32_t serverMaxPlayers = 32;
  std::int32_t serverRegionMask = 2;
  std::string screenShotFormat = "PNG";
  bool fullScreen = true;
  std::uint32_t displayWidth = 0;
  std::uint32_t displayHeight = 0;
  std::uint32_t displayRefreshRate = 60;
  // The options "STR_OPTION_UNIT_MARKERS", "STR_OPTION_HINTS_BAR" and
  // "STR_PAD_HINTS" (the game pad's control prompts).
  bool unitIndicators = true;
  bool hintsBar = true;
  bool padHints = false;
  bool reservedFlagB = false;
  // Whom the player accepts invitations and voices from.
  enum InviteFilter_e : std::uint32_t { kFromAnyone = 0, kFromFriends = 1, kFromNobody = 2 };
  std::uint32_t inviteFilter = kFromAnyone;
  std::uint32_t language = 0;
  // Sides 1 and 2 in the match display, r g b a; alpha is always 1.
  std::array<float, 4> team1Colour = {0.341f, 1.0f, 1.0f, 1.0f};
  std::array<float, 4> team2Colour = {1.0f, 0.0f, 0.0f, 1.0f};
  std::uint32_t reservedWordA = 0;
  std::uint32_t reservedWordB = 0;
  // How often the explanation of game types 3, 1 and 4 was started.
  std::uint32_t hostageIntroCount = 0;
  std::uint32_t secureIntroCount = 0;
  std::uint32_t chargeIntroCount = 0;
  std::uint32_t onlinePlanningHintCount = 0;
  // A campaign mission saved in the middle (saveTurn above 0 when one is).
  std::string saveIMString;
  std::int32_t saveTurn = 0;
  std::int32_t saveKartboxesCollected1 = 0;
  std::int32_t saveKartboxesCollected2 = 0;
  std::int32_t saveKartescapedScore1 = 0;
  std::int32_t saveKartescapedScore2 = 0;
  std::int32_t saveKartboxesKilled = 0;
  std::int32_t saveKartMinIMStage = 0;
  std::int32_t saveKartcurrentIdSeed = 0;
  bool saveHasSave = false;
  bool saveKartFriendlyDied = false;
  bool saveKartenemyDied = false;
  TeamPresetList teamPresets;
  MapPresetList mapPresets;
  SavedMatchSettings skirmishSettings;
  SavedMatchSettings customGameSettings;

  // Clears the mid-mission save: the text and the values from saveTurn to
  // saveKartenemyDied.
  void clearSavedIMString();

  bool operator==(const PrefsRecord&) const = default;
};
