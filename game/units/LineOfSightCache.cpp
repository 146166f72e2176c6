#include "game/units/LineOfSightCache.h"

#include "platform/os/Thread.h"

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
    if (b.capacity < kClearedCapacity) {
      b.entries.reset(new LosEntry[kClearedCapacity]);
      b.capacity = kClearedCapacity;
    }
    release(b);
  }
}
