/*
 * Pins down when Vector_c reallocates and what its elements hold afterwards: PushBack doubles the
 * capacity, while Reserve and an InsertRange that outgrows the block take the exact size needed.
 * Each test builds its own vector, so no state passes between them. Several use String_c elements,
 * because with plain integers a bytewise copy or a skipped constructor would go unnoticed.
 */
#include "engine/core/memory/Vector.h"

#include <gtest/gtest.h>

#include "engine/core/string/String.h"

using qvl::String_c;
using qvl::Vector_c;

TEST(VectorTest, GrowsFromZeroByDoubling) {
  Vector_c<int> v;
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_EQ(v.Data(), nullptr);
  // expected[i] is the capacity after push i + 1: the fifth push finds 4 of 4 slots taken and
  // moves to 8, the ninth moves from 8 to 16.
  int expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (int i = 0; i < 9; ++i) {
    v.PushBack(i);
    EXPECT_EQ(v.Capacity(), expected[i]) << i;
  }
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], i);
}

TEST(VectorTest, ReserveTakesExactlyTheRequestedSize) {
  Vector_c<int> v;
  v.Reserve(5);
  EXPECT_EQ(v.Capacity(), 5);
  v.Reserve(3);
  EXPECT_EQ(v.Capacity(), 5);
}

TEST(VectorTest, NonTrivialElementsSurviveGrowth) {
  Vector_c<String_c> v;
  for (int i = 0; i < 50; ++i) {
    String_c s;
    s.AppendFormat("element %d with a text long enough to need the heap", i);
    v.PushBack(s);
  }
  ASSERT_EQ(v.Count(), 50);
  EXPECT_EQ(v[7], "element 7 with a text long enough to need the heap");
  v.PushBack(v[3]);  // an element of the vector itself, pushed while full
  EXPECT_EQ(v.Back(), v[3]);
}

TEST(VectorTest, SetCountRemoveAllAndClear) {
  Vector_c<String_c> v;
  // The capacity of 3 checked further down comes from here. Neither the cut to one element nor
  // RemoveAll gives the block back; Clear does.
  v.SetCount(3);
  EXPECT_EQ(v.Count(), 3);
  EXPECT_EQ(v[2], "");
  v[0] = "a";
  v.SetCount(1);
  EXPECT_EQ(v.Count(), 1);
  EXPECT_EQ(v[0], "a");
  v.RemoveAll();
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(v.Capacity(), 3);
  v.Clear();
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_EQ(v.Data(), nullptr);
}

TEST(VectorTest, EraseKeepsOrderAndReturnsTheFollower) {
  Vector_c<String_c> v;
  for (const char* s : {"a", "b", "c", "d"}) v.PushBack(s);
  String_c* next = v.Erase(v.begin() + 1);
  EXPECT_EQ(*next, "c");
  ASSERT_EQ(v.Count(), 3);
  EXPECT_EQ(v[0], "a");
  EXPECT_EQ(v[2], "d");
  EXPECT_EQ(v.Capacity(), 4);
  // The last element has no follower, so the returned pointer is the end of the already shortened
  // vector.
  String_c* last = v.Erase(v.begin() + 2);
  EXPECT_EQ(last, v.end());
  EXPECT_EQ(v.Count(), 2);
}

TEST(VectorTest, InsertRangeGrowsToTheExactCount) {
  Vector_c<int> v;
  for (int i : {1, 2, 3}) v.PushBack(i);
  ASSERT_EQ(v.Capacity(), 4);
  int extra[] = {7, 8, 9};
  int* at = v.InsertRange(v.begin() + 1, extra, extra + 3);
  EXPECT_EQ(at, v.begin() + 1);
  EXPECT_EQ(v.Capacity(), 6);
  int expected[] = {1, 7, 8, 9, 2, 3};
  ASSERT_EQ(v.Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], expected[i]);
  // The source is the vector's own tail {2, 3}, and 6 + 2 elements exceed the capacity of 6, so
  // both values must still be readable while the block is replaced.
  v.InsertRange(v.begin(), v.begin() + 4, v.end());  // a range of its own
  EXPECT_EQ(v.Count(), 8);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 3);
  EXPECT_EQ(v[2], 1);
}

TEST(VectorTest, InsertRangeOfStringsKeepsTheText) {
  Vector_c<String_c> v;
  v.PushBack("x");
  v.PushBack("y");
  String_c items[] = {"p", "q"};
  v.InsertRange(v.end(), items, items + 2);
  v.InsertRange(v.begin(), items, items + 1);
  const char* expected[] = {"p", "x", "y", "p", "q"};
  ASSERT_EQ(v.Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], expected[i]);
}

TEST(VectorTest, CopiesAreDeep) {
  Vector_c<String_c> v;
  v.PushBack("one");
  Vector_c<String_c> copy(v);
  copy[0] = "two";
  EXPECT_EQ(v[0], "one");
  v = copy;
  EXPECT_EQ(v[0], "two");
}
