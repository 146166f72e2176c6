// MatchClock: the times and play flags of a match that the simulated world
// reads while it steps: where the playback stands, the turn being played,
// whether the playback is live (seen and heard) or a run-through, whether it
// plays a turn's ticks for the first time, and whether the computer opponent
// is stepping its own trial worlds. The match owns the clock and hands it to
// every world it plays; a world outside a match has none.
#pragma once

struct MatchClock {
  // Milliseconds from the match's start to the tick the world stands at.
  float playbackTime = 0.0f;
  // The turn being planned and played: from its start to its end.
  float turnStartTime = 0.0f;
  float turnEndTime = 1000000.0f;
  // The playback is seen and heard (not a seek's or a planner's run-through).
  bool livePlayback = false;
  // The playback goes over the turn's ticks for the first time.
  bool trackFirstPlayback = false;
  // Set by the computer opponent while it simulates its scenarios: indirect
  // fire orders do not fire then.
  bool aiStepping = false;

  bool isLivePlayback() const { return livePlayback; }
  bool isAtOrPastTurnStart() const { return turnStartTime <= playbackTime; }
};
