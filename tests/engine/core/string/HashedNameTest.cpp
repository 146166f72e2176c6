/*
 * Checks that HashedName_c stores a text once, so that names with equal text share one pointer.
 * The texts live in a table shared by all names, and ReleaseNameTable drops it; the next name made
 * from a text starts a new one. A name can also be built from a hash alone and then has no text.
 */
#include "engine/core/string/HashedName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using qvl::HashedName_c;

TEST(HashedNameTest, DefaultHasNoTextAndTheEmptyHash) {
  HashedName_c name;
  EXPECT_EQ(name.Text(), nullptr);
  EXPECT_EQ(name.Hash(), 0x811C9DC5u);
  EXPECT_EQ(HashedName_c(nullptr).Text(), nullptr);
}

TEST(HashedNameTest, SameTextSharesOnePointer) {
  std::string text = "explosion";
  HashedName_c a(text.c_str());
  text[0] = 'E';
  text[0] = 'e';
  HashedName_c b(text.c_str());
  EXPECT_EQ(a.Text(), b.Text());
  // The name points to its own copy, so the caller may change or free its buffer.
  EXPECT_NE(a.Text(), text.c_str());
  EXPECT_STREQ(a.Text(), "explosion");
  EXPECT_EQ(a.Hash(), qvl::hashString("explosion"));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, HashedName_c("Explosion"));
}

TEST(HashedNameTest, ACollisionKeepsBothTexts) {
  // "36jGREPA5" and "WH7j7Vtr8" share one FNV-1 hash.
  ASSERT_EQ(qvl::hashString("36jGREPA5"), qvl::hashString("WH7j7Vtr8"));
  HashedName_c first("36jGREPA5");
  HashedName_c second("WH7j7Vtr8");
  EXPECT_STREQ(first.Text(), "36jGREPA5");
  EXPECT_STREQ(second.Text(), "WH7j7Vtr8");
  // Both names have a text, so equal hashes are not enough to make them equal.
  EXPECT_NE(first, second);
  EXPECT_EQ(HashedName_c("36jGREPA5").Text(), first.Text());
  EXPECT_EQ(HashedName_c("WH7j7Vtr8").Text(), second.Text());
}

TEST(HashedNameTest, AHashOnlyNameMatchesByHash) {
  HashedName_c root = HashedName_c::FromHash(0xFDC0F137u);
  EXPECT_EQ(root.Text(), nullptr);
  EXPECT_EQ(root.Hash(), 0xFDC0F137u);
  HashedName_c named("anything");
  // One side has no text here, so the comparison falls back to the hash.
  EXPECT_EQ(HashedName_c::FromHash(named.Hash()), named);
}

TEST(HashedNameTest, ReleasingTheTableStartsAFreshOne) {
  HashedName_c before("released name");
  HashedName_c::ReleaseNameTable();
  HashedName_c after("released name");
  EXPECT_STREQ(after.Text(), "released name");
  // Only the hash of the earlier name is read, since its text pointer led into the released table.
  EXPECT_EQ(after.Hash(), before.Hash());
  HashedName_c::ReleaseNameTable();
  HashedName_c::ReleaseNameTable();  // nothing to release
}

TEST(HashedNameTest, InterningFromManyThreads) {
  std::vector<std::thread> threads;
  // Each thread writes just its own element and the vector keeps its size, so no lock is needed;
  // the joins come before the reads.
  std::vector<const char*> seen(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 500; ++i) {
        std::string name = "name" + std::to_string(i);
        HashedName_c interned(name.c_str());
        if (i == 123) seen[t] = interned.Text();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const char* text : seen) EXPECT_EQ(text, seen[0]);
  EXPECT_STREQ(seen[0], "name123");
}
