// The kill log of a world: one entry per (shooter, victim) pair with the
// events between them, in the order they happened.
//
// Event kinds: 0, 1 and 2 are hits that count for the kill statistics, 6 a
// kill (claimable with a value of 1 or 2), 7 a kill the camera has claimed,
// 14 an event the turn flow looks for.
#pragma once

#include <cstdint>
#include <vector>

struct KillLogEvent {
  float time = 0.0f;
  std::int32_t code = 0;
  float distance = 0.0f;
  std::int32_t value = 0;
};

struct KillLogEntry {
  static constexpr std::int32_t kKill = 6;
  static constexpr std::int32_t kClaimedKill = 7;
  static constexpr std::int32_t kTurnFlowEvent = 14;

  // A hit that counts for the statistics.
  static bool isHit(std::int32_t code) { return code >= 0 && code <= 2; }

  bool hasHitEvent() const;
  // The newest hit, or null.
  const KillLogEvent* lastHitEvent() const;
  // From the newest event: an open kill answers whether a hit was logged,
  // a claimed kill answers true; with neither, false.
  bool hasClaimableKill() const;
  // From the newest event: an open kill (with a hit logged) becomes claimed
  // and is returned; a claimed kill is returned as it is; otherwise null.
  KillLogEvent* claimLastOpenKill();
  // The oldest kill, open or claimed, or null.
  const KillLogEvent* firstKillEvent() const;
  const KillLogEvent* lastEventOfKind14() const;

  std::int32_t shooterId = -1;
  std::int32_t victimId = -1;
  std::vector<KillLogEvent> events;
};
