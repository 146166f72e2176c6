// TurnReplayMode: mode 10. It replays the turn just resolved from its start
// with the camera framing the units, marks the points of the replay at which
// the world keeps turn records (the last kills' seeks and the turn's last
// 1.44 seconds), and when the playback reaches the turn start, after a wait
// of 750 ms, hands over to the turn start (or the free view in a campaign,
// the outcome when the match is over).
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/KillLog.h"
#include "game/match/modes/ActionModeBase.h"

class TurnReplayMode : public ActionModeBase {
 public:
  struct Mark {
    std::int32_t timeMs;
    bool isKill;
  };
  // A kill seek this near a mark adds none; the end marks lie this far apart.
  static constexpr std::int32_t kMarkSpacingMs = 480;
  static constexpr std::int64_t kEndWaitMs = 750;

  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override {}
  void refreshHints() override {}
  void registerInputs() override;
  bool findMark(int timeMs, bool& isKill) const override;

  const std::vector<Mark>& getMarks() const { return marks; }
  // Adds a mark unless one lies nearer than kMarkSpacingMs (kill seeks).
  void addKillMark(std::int32_t timeMs);
  // The mode after the replay, by the match's state.
  std::int32_t nextModeAfterReplay() const;

 private:
  void onSkipOne(const qvl::InputInformation_c* event);
  void onSkipAll(const qvl::InputInformation_c* event);
  void addMark(std::int32_t timeMs, bool isKill);

  bool framePending = false;
  float replayStart = 0.0f;
  float replayEnd = 0.0f;
  std::vector<KillLogEntry> kills;
  std::size_t killIndex = 0;
  std::vector<Mark> marks;
  bool waitActive = false;
  std::int64_t waitUntil = 0;
};
