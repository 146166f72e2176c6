/*
 * Checks that a singleton exists only between Create and Destroy, and that repeating either call
 * has no further effect.
 */
#include "engine/core/memory/Singleton.h"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;

class Counted : public qvl::TSingleton_c<Counted> {
 public:
  static Counted* GetInstance() { return Instance(); }
  int value = 0;

 private:
  // The base class creates and deletes the object, and the constructor and destructor are private.
  friend class qvl::TSingleton_c<Counted>;
  Counted() = default;
  ~Counted() { ++g_destroyed; }
};

TEST(Singleton, CreateMakesOneInstanceUntilDestroyDeletesIt) {
  EXPECT_EQ(Counted::GetInstance(), nullptr);
  Counted* first = Counted::Create();
  ASSERT_NE(first, nullptr);
  // Marks this instance, so the 0 read later proves a fresh object even if the address is reused.
  first->value = 7;
  EXPECT_EQ(Counted::Create(), first) << "a second Create returns the same instance";
  EXPECT_EQ(Counted::GetInstance(), first);

  Counted::Destroy();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(Counted::GetInstance(), nullptr);
  Counted::Destroy();  // nothing left to delete
  EXPECT_EQ(g_destroyed, 1);

  EXPECT_EQ(Counted::Create()->value, 0) << "a new instance after Destroy";
  Counted::Destroy();
}

}  // namespace
