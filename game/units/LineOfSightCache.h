// LineOfSightCache: the process-wide memory of line-of-sight answers between
// two points, in 4096 buckets, each guarded by its own spin lock so that the
// planner's workers can share it. An entry is keyed on the exact bit patterns
// of both end points, so a cached answer is always the one the cast would
// give. A wall change clears it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "game/encounter/PlaneTypes.h"

struct LosEntry {
  std::uint32_t ax = 0;
  std::uint32_t ay = 0;
  std::uint32_t bx = 0;
  std::uint32_t by = 0;
  bool visible = false;
};

struct LosBucket {
  // 1 free, 0 held.
  std::atomic<std::int32_t> lock{1};
  std::unique_ptr<LosEntry[]> entries;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
};

class LineOfSightCache {
 public:
  static constexpr std::int32_t kBucketCount = 4096;
  static constexpr std::int32_t kClearedCapacity = 24;
  // Failed attempts after which a waiting thread yields its time slice.
  static constexpr std::uint32_t kSpinsBeforeYield = 0xFFFFF;

  LineOfSightCache();
  LineOfSightCache(const LineOfSightCache&) = delete;
  LineOfSightCache& operator=(const LineOfSightCache&) = delete;

  static LineOfSightCache& instance();

  // Answers of lookup.
  static constexpr std::int32_t kVisible = 0;
  static constexpr std::int32_t kBlocked = 1;
  static constexpr std::int32_t kUnknown = 2;

  // The answer remembered for the segment from a to b: kVisible, kBlocked or
  // kUnknown. Only an entry with exactly these end points answers.
  std::int32_t lookup(Vec2 a, Vec2 b);
  // Remembers the answer for a to b and for b to a.
  void store(Vec2 a, Vec2 b, bool visible);
  // Empties every bucket, one at a time; each keeps room for 24 entries.
  void clear();

  // The bucket of the segment from a to b, from the whole-unit parts of its
  // end points.
  static std::int32_t bucketIndex(Vec2 a, Vec2 b);

  // Takes and releases a bucket's lock.
  void acquire(LosBucket& bucket);
  static void release(LosBucket& bucket);

  std::int32_t bucketCount() const { return kBucketCount; }
  LosBucket& bucket(std::int32_t index) { return m_buckets[index]; }

 private:
  void append(Vec2 a, Vec2 b, bool visible);

  std::unique_ptr<LosBucket[]> m_buckets;
};
