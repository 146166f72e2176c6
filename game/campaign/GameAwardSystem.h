// GameAwardSystem_c: the game's awards. At its creation it reads the
// statistics and awards files into the two managers and ties every award to
// its trophy. Every frame it grants the time-of-day award at 11:11 and 23:11,
// unlocks trophy 0 once 29 trophies are unlocked, and saves the preferences
// file (which holds the statistic values) after the match results changed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/thread/EngineSystem.h"
#include "engine/core/thread/TimeHelpers.h"

namespace qvl {
class Award_c;
}

class GameAwardSystem_c : public qvl::TEngineSystem_c<GameAwardSystem_c> {
 public:
  static constexpr const char* kStatisticsPath = "Missions/statistics.xml";
  static constexpr const char* kAwardsPath = "Missions/awards.xml";
  // The award granted at 11:11 and 23:11 local time.
  static constexpr std::uint32_t kTimeOfDayAward = 29;
  // The trophy of having unlocked every other trophy, and how many that is.
  static constexpr std::uint32_t kAllTrophiesTrophy = 0;
  static constexpr std::int32_t kOtherTrophyCount = 29;
  // The trophy of guarding the last of a team, unlocked by the scripts.
  static constexpr std::uint32_t kNotOnMyWatchTrophy = 4;
  // How often the clock is looked at.
  static constexpr std::uint32_t kCheckIntervalMs = 5000;

  // Where the system reads the time: a millisecond tick count (compared as
  // an unsigned 32-bit difference) and the local date and time.
  struct Clock_s {
    std::uint32_t (*ticksMs)() = nullptr;
    void (*localTime)(qvl::DateTime_s& dateTime) = nullptr;
  };

  // Builds the system, reads both files and registers it for per-frame
  // update. Either file may be missing: what was read stays.
  static GameAwardSystem_c* Create();

  // Reads an awards file through the mount manager into the award manager;
  // true when the whole file was read.
  bool LoadAwards(const char* path);
  // The same over the file's text; the name is only used in the log.
  bool ParseAwards(const char* text, const char* fileName);

  void Update(float dt) override;

  // Grants the award of that id: game code calls it for awards earned by
  // play. The ids asked for are kept, in order.
  void UnlockTrophy(int id);
  const std::vector<int>& GetUnlockedTrophies() const { return m_granted; }

  // Match results, as the scripts report them: a result is 1 won, 0 drawn,
  // -1 lost (any other number counts only what does not depend on it); a
  // mode is a game-type index (0 Extermination, 1 Secure, 2 Disputed,
  // 3 Hostage, 4 Charge). What flag1 and flag2 stand for is the scripts'.
  void RecordMatchCreated(bool flag);
  void RecordModeCreated(int mode, bool flag);
  void RecordSkirmishModeResult(int mode, int result, bool flag1, bool flag2);
  // Nothing during a replay in the replay theatre; otherwise the
  // preferences are saved on the next update.
  void RecordMultiplayerModeResult(int mode, int result, bool flag1, bool flag2);

  bool IsLoaded() const { return m_loaded; }
  // Set by the match result operations; the next update saves the file.
  void SetResultsChanged() { m_resultsChanged = true; }
  bool GetResultsChanged() const { return m_resultsChanged; }

  // Replaces the clock and starts the interval anew on it.
  void SetClock(const Clock_s& clock);

 private:
  GameAwardSystem_c();

  // Unlocks the award's trophy, except in a replay in the replay theatre.
  void OnAwardAchieved(const qvl::Award_c* award);
  void CheckClock();
  // The parts every result runs (GameAwardResults.cpp).
  void RecordOutcome(int result);
  void RecordSkirmishResult(int result);
  void RecordMultiplayerResult(int result, bool flag1);

  Clock_s m_clock;
  std::uint32_t m_intervalStart = 0;
  bool m_loaded = false;
  bool m_resultsChanged = false;
  std::vector<int> m_granted;
};

GameAwardSystem_c* getGameAwardSystem();

// Whether trophies may be unlocked now: a trophy manager exists and no
// replay plays in the replay theatre.
bool trophiesCanUnlock();
// Unlocks the trophy unless it is unlocked already or trophies cannot be
// unlocked now; true when it asked the trophy manager.
bool unlockTrophyOnce(std::uint32_t trophy);
