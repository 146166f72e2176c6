/*
 * Checks a reference count held inside the object and the two pointer types that manage such
 * objects. Each object reports its destruction through an external counter, which shows when
 * deletion happens and that it happens once.
 */
#include "engine/core/memory/RefCounted.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The counter lives outside the object so that it can be read after the object is gone.
struct Counted : qvl::RefCounted_c {
  explicit Counted(int* deaths) : deaths(deaths) {}
  ~Counted() override { ++*deaths; }
  int* deaths;
};

}  // namespace

TEST(RefCountedTest, ReleaseDeletesOnTheLastReference) {
  int deaths = 0;
  Counted* object = new Counted(&deaths);
  // A new object starts at 0, so its creator must add the first reference.
  EXPECT_EQ(object->RefCount(), 0);
  EXPECT_EQ(object->AddRefUnlocked(), object);
  object->AddRefUnlocked();
  EXPECT_FALSE(object->Release());
  EXPECT_EQ(deaths, 0);
  // True means the object has been deleted and must not be used again.
  EXPECT_TRUE(object->Release());
  EXPECT_EQ(deaths, 1);
}

TEST(RefCountedTest, CountsStayExactAcrossThreads) {
  int deaths = 0;
  Counted* object = new Counted(&deaths);
  // This reference keeps the count above 0. Without it, a Release in one thread could delete the
  // object while others use it.
  object->AddRefUnlocked();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([object] {
      for (int i = 0; i < 20000; ++i) {
        object->AddRefUnlocked();
        object->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(object->RefCount(), 1);
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(object->Release());
  EXPECT_EQ(deaths, 1);
}

TEST(RefCountedTest, RefPtrHoldsOneReference) {
  int deaths = 0;
  {
    Counted* object = new Counted(&deaths);
    // The pointer takes over the reference just added and adds none, so one copy makes the count
    // 2.
    qvl::RefPtr_c<Counted> held(static_cast<Counted*>(object->AddRefUnlocked()));
    {
      qvl::RefPtr_c<Counted> copy(held);
      EXPECT_EQ(object->RefCount(), 2);
      qvl::RefPtr_c<Counted> assigned;
      assigned = copy;
      EXPECT_EQ(object->RefCount(), 3);
      assigned = assigned;
      EXPECT_EQ(object->RefCount(), 3);
    }
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(held->RefCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
  qvl::RefPtr_c<Counted> empty;
  EXPECT_FALSE(empty);
}

TEST(RefCountedTest, OwnedPtrDeletesItsObject) {
  int deaths = 0;
  {
    qvl::OwnedPtr_c<Counted> owner(new Counted(&deaths));
    // Reset deletes the first object at once; the second dies with its owner.
    owner.Reset(new Counted(&deaths));
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 2);
}
