/*
 * Fills a queue and drains it on one thread: entries leave in the order they were pushed, and a
 * pop from the empty queue fails without changing the caller's value.
 */
#include <gtest/gtest.h>

#include "engine/core/thread/BlockingQueue.h"

namespace {

TEST(BlockingQueue, PopsEveryEntryInOrderAndThenReportsEmpty) {
  // More entries than a system semaphore may count.
  constexpr int kEntries = 40000;
  qvl::BlockingQueue_c<int> queue;
  for (int i = 0; i < kEntries; ++i) queue.Push(i);
  EXPECT_EQ(queue.Count(), kEntries);
  int value = -1;
  for (int i = 0; i < kEntries; ++i) {
    ASSERT_TRUE(queue.TryPop(value)) << "entry " << i;
    EXPECT_EQ(value, i);
  }
  value = -1;
  EXPECT_FALSE(queue.TryPop(value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
