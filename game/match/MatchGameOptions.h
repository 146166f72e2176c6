// MatchGameOptions: the game options of a match (its game type, turn count,
// visibility, base spawning and the computer opponent's difficulty and
// style) that every MatchSettings embeds and the open-games page filters
// by, and the flags that leave an option to chance.
#pragma once

#include <cstdint>
#include <string>

class FrontEndPage_c;

struct MatchGameOptions {
  // Each set bit leaves that option to chance.
  enum ChangeFlag : std::uint32_t {
    kRandomCycles = 0x1,
    kRandomVisibility = 0x2,
    kRandomSpawnType = 0x4,
    kRandomGameType = 0x8,
    kRandomOpponent = 0x10,
    kRandomAIDifficulty = 0x20,
    kRandomAIStyle = 0x40,
  };

  // Draws a new value for each option whose bit is set: cycles 5, 10, 15 or
  // 20, visibility and spawn type 0..1, difficulty 0..2, style 0..3; the
  // game type becomes -1 (random), drawn when it is first resolved. The
  // opponent's bit changes nothing here.
  void Randomise(std::uint32_t changeFlags);
  // Every option drawn at once, the game type left random (-1).
  void RandomiseAll();

  // The page texts each flag shows (FrontEndPage_c::SetText), as a filter
  // of open games reads them: the game type's name, the turns, friends or
  // all, dark or light, near or nothing, the opponent. gameMode must be
  // 0..4 when kGameModeText is given. Built with the front end's pages
  // (game/ui/menus/MatchGameOptionsTexts.cpp).
  enum PageText : std::uint32_t {
    kGameModeText = 0x1,
    kTurnLimitText = 0x2,
    kFriendsText = 0x4,
    kDarkModeText = 0x8,
    kNearText = 0x10,
    kOpponentText = 0x20,
  };
  void SetPageTexts(std::uint32_t flags, FrontEndPage_c* page) const;

  // The game type index 0..4, or -1 for random.
  std::int32_t gameMode = 0;
  // The turn count of the match.
  std::int32_t cycles = 10;
  // Offered to friends only; in a match's settings, set once an opponent is
  // chosen by name.
  bool friendsOnly = false;
  // Dark when true.
  bool darkMode = false;
  bool nearMode = false;
  // In a match's settings, the chosen opponent's player key.
  std::string opponentName;
  // A second text carried, copied and packed with the record: in a match's
  // settings, the chosen opponent's display name.
  std::string extraName;
  // 1: the sides spawn at their bases.
  std::int32_t spawnType = 0;
  std::int32_t aiDifficulty = 0;
  std::int32_t aiStyle = 0;
};
