// TurnRecord: what the match looks like at one playback time, as the
// display and the kill camera use it in place of the live state: every
// unit's display state, the trails of moving effects and the points of some
// effects. The match keeps a time-ordered list of them (TurnRecordList) and
// sends it inside the encounter file, so the other side sees the same
// moments.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One unit's display state.
struct TurnRecordUnit {
  std::int32_t id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float displayValue = 0.0f;
  // The unit's destination; both 0 for a unit of the active team.
  float destX = 0.0f;
  float destY = 0.0f;
  std::array<float, 3> displayValues = {};
  std::int32_t displayNumber = 0;
  bool displayFlag = false;
  std::array<float, 11> moreDisplayValues = {};
  bool stateFlag = false;
  std::int32_t secondDisplayNumber = 0;
  // The unit's animation and model state as its own stream form.
  std::vector<std::uint8_t> animationState;

  bool operator==(const TurnRecordUnit&) const = default;
};

// One point of an effect's trail: a 32-bit integer and four floats.
struct TurnRecordTrailPoint {
  std::int32_t tag = 0;
  std::array<float, 4> values = {};

  bool operator==(const TurnRecordTrailPoint&) const = default;
};

struct TurnRecordTrail {
  std::int32_t key = 0;
  std::vector<TurnRecordTrailPoint> points;

  bool operator==(const TurnRecordTrail&) const = default;
};

// The point of an effect object, by its id.
struct TurnRecordSpot {
  std::int32_t id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  bool operator==(const TurnRecordSpot&) const = default;
};

struct TurnRecord {
  // Bytes of a record's fixed part, of a unit entry without its state bytes,
  // of a trail without points, of a trail point and of a spot in the file.
  static constexpr std::uint32_t kFixedSize = 17;
  static constexpr std::uint32_t kUnitSize = 98;
  static constexpr std::uint32_t kTrailSize = 8;
  static constexpr std::uint32_t kTrailPointSize = 20;
  static constexpr std::uint32_t kSpotSize = 16;

  float time = 0.0f;
  // Protected from deletion by time range.
  bool kept = false;
  std::vector<TurnRecordUnit> units;
  std::vector<TurnRecordTrail> trails;
  std::vector<TurnRecordSpot> spots;

  // The record's size in the file.
  std::uint64_t fileSize() const;
  // The point stored for an effect object, or null.
  const TurnRecordSpot* findSpot(std::int32_t id) const;

  bool operator==(const TurnRecord&) const = default;
};
