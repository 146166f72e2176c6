/*
 * Remembers visibility answers by hashing the rounded end points to a bucket and then comparing
 * exact float bits inside it. lookup and append each hold one bucket's lock for the whole scan or
 * write, and no method here holds two at once, so they cannot block each other in a cycle. store
 * writes both directions because the hash is not symmetric. Entries leave only through clear.
 */
#include "game/units/LineOfSightCache.h"

#include <bit>
#include <cmath>

#include "platform/os/Thread.h"

namespace {

// Whole-unit coordinate for the bucket formula; far or broken values count as 0.
std::int64_t wholeUnits(float v) {
  // The limit keeps the weighted sum in bucketIndex far inside 64 bits, and NaN never reaches the
  // integer cast.
  if (!std::isfinite(v) || std::fabs(v) > 1.0e9f) return 0;
  return static_cast<std::int64_t>(std::floor(v + 0.5f));
}

bool sameEnds(const LosEntry& e, std::uint32_t ax, std::uint32_t ay, std::uint32_t bx,
              std::uint32_t by) {
  return e.ax == ax && e.ay == ay && e.bx == bx && e.by == by;
}

}  // namespace

LineOfSightCache::LineOfSightCache() : m_buckets(new LosBucket[kBucketCount]) {
  clear();
}

LineOfSightCache& LineOfSightCache::instance() {
  static LineOfSightCache s_cache;
  return s_cache;
}

void LineOfSightCache::acquire(LosBucket& bucket) {
  std::uint32_t attempts = 0;
  for (;;) {
    // Reset on each pass, because a failed exchange overwrites expected with the value it found.
    std::int32_t expected = 1;
    if (bucket.lock.compare_exchange_weak(expected, 0, std::memory_order_acquire)) return;
    if (++attempts >= kSpinsBeforeYield) {
      os::yieldThread();
      attempts = 0;
    }
  }
}

void LineOfSightCache::release(LosBucket& bucket) {
  bucket.lock.store(1, std::memory_order_release);
}

void LineOfSightCache::clear() {
  for (std::int32_t i = 0; i < kBucketCount; ++i) {
    LosBucket& b = m_buckets[i];
    acquire(b);
    b.count = 0;
    // An array that has grown past 24 entries is kept, so only the constructor's call allocates
    // here.
    if (b.capacity < kClearedCapacity) {
      b.entries.reset(new LosEntry[kClearedCapacity]);
      b.capacity = kClearedCapacity;
    }
    release(b);
  }
}

std::int32_t LineOfSightCache::bucketIndex(Vec2 a, Vec2 b) {
  // From (1,0) to (0,0) gives 1134; the reverse gives -685, which the mask turns into bucket 3411.
  const std::int64_t mix = wholeUnits(a.x) * 1134 + wholeUnits(b.y) * 635 -
                           wholeUnits(a.y) * 973 - wholeUnits(b.x) * 685;
  return static_cast<std::int32_t>(mix & 0xFFF);
}

std::int32_t LineOfSightCache::lookup(Vec2 a, Vec2 b) {
  const std::uint32_t ax = std::bit_cast<std::uint32_t>(a.x);
  const std::uint32_t ay = std::bit_cast<std::uint32_t>(a.y);
  const std::uint32_t bx = std::bit_cast<std::uint32_t>(b.x);
  const std::uint32_t by = std::bit_cast<std::uint32_t>(b.y);
  LosBucket& bucket = m_buckets[bucketIndex(a, b)];
  acquire(bucket);
  std::int32_t answer = kUnknown;
  for (std::int32_t i = 0; i < bucket.count; ++i) {
    const LosEntry& e = bucket.entries[i];
    if (!sameEnds(e, ax, ay, bx, by)) continue;
    answer = e.visible ? kVisible : kBlocked;
    break;
  }
  release(bucket);
  return answer;
}

void LineOfSightCache::store(Vec2 a, Vec2 b, bool visible) {
  append(a, b, visible);
  append(b, a, visible);
}

void LineOfSightCache::append(Vec2 a, Vec2 b, bool visible) {
  LosBucket& bucket = m_buckets[bucketIndex(a, b)];
  acquire(bucket);
  // A full bucket doubles, from 24 to 48 entries and so on, while its lock is held.
  if (bucket.count == bucket.capacity) {
    const std::int32_t capacity = bucket.capacity > 0 ? bucket.capacity * 2 : kClearedCapacity;
    std::unique_ptr<LosEntry[]> grown(new LosEntry[capacity]);
    for (std::int32_t i = 0; i < bucket.count; ++i) grown[i] = bucket.entries[i];
    bucket.entries = std::move(grown);
    bucket.capacity = capacity;
  }
  LosEntry& e = bucket.entries[bucket.count++];
  e.ax = std::bit_cast<std::uint32_t>(a.x);
  e.ay = std::bit_cast<std::uint32_t>(a.y);
  e.bx = std::bit_cast<std::uint32_t>(b.x);
  e.by = std::bit_cast<std::uint32_t>(b.y);
  e.visible = visible;
  release(bucket);
}
