// Waypoint: a point of a plan, embedded by value in the plan edges. It has a
// persistent serial (kept in files) and a run-time id (fresh in every run);
// copying a waypoint copies both.
#pragma once

#include <cstdint>

#include "game/orders/TypedRecord.h"

class Waypoint : public TypedRecord {
  DECLARE_RECORD_CLASS(Waypoint)

 public:
  // Waypoint states.
  static constexpr std::int32_t kNormal = 0;
  static constexpr std::int32_t kLocked = 1;        // kept by clearState, skipped by walkers
  static constexpr std::int32_t kIntermediate = 2;  // inner point of a laid route
  static constexpr std::int32_t kPathMode = 3;      // set by the path mode

  Waypoint();
  Waypoint(const Waypoint& other) = default;
  Waypoint& operator=(const Waypoint& other) = default;
  ~Waypoint() override;

  void setPosition(float newX, float newY, std::int32_t newState);
  // Takes a serial read from a file and keeps the serial counter above it.
  void setSerial(std::uint32_t newSerial);
  // State 0 unless the waypoint is locked.
  void clearState();

  std::uint8_t changed = 1;
  float x = 0.0f;
  float y = 0.0f;
  float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::int32_t state = kNormal;
  std::int32_t displayNumber = -1;
  std::uint32_t serial;
  std::int32_t id;
  std::int32_t spare = 0;
};
