// The kill log of a world: one entry per (shooter, victim) pair with the
// events between them, in the order they happened.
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
  std::int32_t shooterId = -1;
  std::int32_t victimId = -1;
  std::vector<KillLogEvent> events;
};
