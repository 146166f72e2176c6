// KillCamShot: the script the kill camera plays for one (shooter, victim)
// pair: its events in time order, each with a code saying what the camera
// does then (a seek, a message, a cut behind the shooter, a close-up on the
// victim, the end) and the kill log's own shots, hits and kills.
#pragma once

#include <cstdint>
#include <vector>

struct KillCamEvent {
  // The script's own codes besides the kill log's.
  static constexpr std::int32_t kBehindShooter = 4;
  static constexpr std::int32_t kEnd = 13;
  static constexpr std::int32_t kSeek = 14;
  static constexpr std::int32_t kCloseUp = 18;
  static constexpr std::int32_t kKillMessage = 19;

  float time = 0.0f;
  std::int32_t code = 0;
  std::int32_t value = 0;
  // 1: the camera jumps to this event's view instead of easing there; the
  // seek's time (ms) for a seek, and a kill's kind (1 or 2) for a kill.
  std::int32_t cut = 0;
};

struct KillCamShot {
  std::int32_t shooterId = -1;
  std::int32_t victimId = -1;
  std::vector<KillCamEvent> events;
};
