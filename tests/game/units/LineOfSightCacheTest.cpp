/*
 * Checks that clearing the shared line-of-sight cache empties its buckets, waits for a held one,
 * and happens when a wall is cut. The cache is a single instance, so entries left by one test are
 * visible to the next.
 */
#include "game/units/LineOfSightCache.h"

#include <gtest/gtest.h>

#include <thread>

#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

TEST(LineOfSightCache, ClearEmptiesEveryBucketAndKeepsRoomFor24) {
  LineOfSightCache& cache = LineOfSightCache::instance();
  ASSERT_EQ(cache.bucketCount(), 4096);
  cache.bucket(7).count = 3;
  // The last of the 4096 buckets, which catches a loop that stops early.
  cache.bucket(4095).count = 1;
  cache.clear();
  for (int i = 0; i < cache.bucketCount(); ++i) {
    EXPECT_EQ(cache.bucket(i).count, 0);
    EXPECT_GE(cache.bucket(i).capacity, 24);
    EXPECT_EQ(cache.bucket(i).lock.load(), 1);
  }
}

TEST(LineOfSightCache, ClearWaitsForAHeldBucket) {
  LineOfSightCache& cache = LineOfSightCache::instance();
  LosBucket& bucket = cache.bucket(100);
  cache.acquire(bucket);
  bucket.count = 5;
  // The lock is taken on this thread and released on another, so clear has to block until then.
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LineOfSightCache::release(bucket);
  });
  cache.clear();
  holder.join();
  EXPECT_EQ(bucket.count, 0);
}

class LineOfSightCacheCut : public MatchTest {};

TEST_F(LineOfSightCacheCut, AWallCutClearsTheCache) {
  auto* wall = new WallBlock;
  wall->setRect({0, 0, 100, 10});
  world().getWalls()->addWall(wall);
  LineOfSightCache::instance().bucket(3).count = 2;
  world().getWalls()->cutRect(40, -5, 10, 20);
  EXPECT_EQ(LineOfSightCache::instance().bucket(3).count, 0);
}

}  // namespace
