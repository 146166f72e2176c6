/*
 * Checks that THashTable_c keeps its entries through growth, colliding hashes and the reuse of
 * erased slots. FindSlot hands a slot and a hash to InsertAt, which splits an insertion into two
 * steps. Used counts erased slots along with live ones, while Count covers the live ones alone.
 * The hash policy is a template argument, so a test can pick PreHashedKeyHash_s and choose the
 * hashes itself.
 */
#include "engine/core/string/HashTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "engine/core/string/String.h"

using qvl::String_c;
using qvl::THashTable_c;

TEST(HashTableTest, IntegerHashMatchesJenkinsAndClearsBitOne) {
  using Table = THashTable_c<std::uint32_t, int>;
  // Values of Robert Jenkins' 32-bit integer hash, worked out by hand.
  EXPECT_EQ(qvl::IntegerKeyHash_s::Hash(0), 0x6B4ED927u);
  EXPECT_EQ(qvl::IntegerKeyHash_s::Hash(1), 0xB48681B6u);  // bit 1 set before clearing
  // Clearing bit 1 turns the low byte 0xB6 (1011 0110) into 0xB4 (1011 0100).
  EXPECT_EQ(Table::HashOf(1), 0xB48681B4u);
  EXPECT_EQ(Table::HashOf(2), 0xE267B84Cu);
  for (std::uint32_t key = 0; key < 10000; ++key) {
    std::uint32_t hash = Table::HashOf(key);
    EXPECT_EQ(hash & 2u, 0u);
  }
  // 0xFFFFFFFE, the mark of an erased slot, has bit 1 set. As no key's hash keeps that bit, even
  // the largest pre-hashed key cannot be mistaken for the mark.
  EXPECT_EQ((THashTable_c<std::uint32_t, int, qvl::PreHashedKeyHash_s>::HashOf(0xFFFFFFFFu)),
            0xFFFFFFFDu);
}

TEST(HashTableTest, EmptyTableHasNoSlots) {
  THashTable_c<std::uint32_t, int> table;
  EXPECT_EQ(table.Find(5), nullptr);
  std::uint32_t hash = 0;
  EXPECT_EQ(table.FindSlot(5, hash), nullptr);
  // The hash is filled in even when there is no slot to return, so the caller can still pass it to
  // InsertAt.
  EXPECT_EQ(hash, decltype(table)::HashOf(5));
  EXPECT_EQ(table.begin(), table.end());
}

TEST(HashTableTest, FirstInsertTakesSixtyFourSlotsAndTheFortyFourthDoubles) {
  THashTable_c<std::uint32_t, std::uint32_t> table;
  auto first = table.Insert(0, 100);
  EXPECT_TRUE(first.inserted);
  EXPECT_EQ(table.Capacity(), 64);
  for (std::uint32_t key = 1; key < 43; ++key) table.Insert(key, key + 100);
  EXPECT_EQ(table.Count(), 43);
  EXPECT_EQ(table.Capacity(), 64);
  // The numbers fit a limit of two thirds tested before the insertion: with 42 slots used, 42 * 3
  // = 126 is below 64 * 2 = 128, but with 43 used it is 129, so this key doubles the table.
  table.Insert(43, 143);
  EXPECT_EQ(table.Capacity(), 128);
  EXPECT_EQ(table.Count(), 44);
  for (std::uint32_t key = 0; key < 44; ++key) {
    ASSERT_NE(table.Find(key), nullptr) << key;
    EXPECT_EQ(table.Find(key)->value, key + 100);
  }
  EXPECT_EQ(table.Find(44), nullptr);
}

TEST(HashTableTest, InsertOfAPresentKeyKeepsTheOldValue) {
  THashTable_c<std::uint32_t, int> table;
  table.Insert(7, 1);
  auto again = table.Insert(7, 2);
  EXPECT_FALSE(again.inserted);
  EXPECT_EQ(again.slot->value, 1);
  EXPECT_EQ(table.Count(), 1);
  table[7] = 3;
  EXPECT_EQ(table.Find(7)->value, 3);
  // operator[] on an absent key inserts it with a zero value, hence the count of 2 below. Use Find
  // for a lookup that must not add anything.
  EXPECT_EQ(table[8], 0);
  EXPECT_EQ(table.Count(), 2);
}

TEST(HashTableTest, EraseLeavesADeletedSlotThatReinsertReuses) {
  THashTable_c<std::uint32_t, String_c> table;
  for (std::uint32_t key = 0; key < 10; ++key) table.Insert(key, "value");
  int used = table.Used();
  auto* slot = table.Find(4);
  ASSERT_NE(slot, nullptr);
  table.Erase(slot);
  // Erase resets the value in place but leaves the slot counted in Used: a probe for another key
  // may have to pass through it, and an empty slot would end that search early.
  EXPECT_EQ(slot->value, "");
  EXPECT_EQ(slot->storedHash, 0xFFFFFFFEu);
  EXPECT_EQ(table.Count(), 9);
  EXPECT_EQ(table.Used(), used);
  EXPECT_EQ(table.Find(4), nullptr);
  auto again = table.Insert(4, "back");
  EXPECT_TRUE(again.inserted);
  // Key 4 follows the same probe path as before and takes its old slot again. That slot was still
  // counted, so Used does not rise.
  EXPECT_EQ(again.slot, slot);
  EXPECT_EQ(table.Used(), used);
}

TEST(HashTableTest, EraseReturnsTheNextLiveSlotAndIterationSkipsDeadOnes) {
  THashTable_c<std::uint32_t, int> table;
  for (std::uint32_t key = 0; key < 20; ++key) table.Insert(key, static_cast<int>(key));
  std::map<std::uint32_t, int> seen;
  for (auto& slot : table) seen[slot.key] = slot.value;
  EXPECT_EQ(seen.size(), 20u);
  // Erasing while walking visits every entry once.
  auto* slot = &*table.begin();
  int erased = 0;
  while (slot) {
    // Erase returns null after the last live slot, which ends the loop.
    slot = table.Erase(slot);
    ++erased;
  }
  EXPECT_EQ(erased, 20);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.begin(), table.end());
}

TEST(HashTableTest, CollidingHashesAreTellApartByKey) {
  // Keys 1 and 3 differ only in bit 1, which the table clears.
  THashTable_c<std::uint32_t, int, qvl::PreHashedKeyHash_s> table;
  table.Insert(1, 10);
  // Binary 01 and 11 both become 01, so this insertion meets a slot with an equal hash and has to
  // compare the keys before it moves on.
  table.Insert(3, 30);
  EXPECT_EQ(table.Find(1)->value, 10);
  EXPECT_EQ(table.Find(3)->value, 30);
  EXPECT_EQ(table.Find(1)->storedHash, table.Find(3)->storedHash);
}

TEST(HashTableTest, StringKeysHashTheirText) {
  THashTable_c<String_c, int, qvl::ByteKeyHash_s> table;
  table.Insert("alpha", 1);
  table.Insert("beta", 2);
  EXPECT_EQ(table.Find("alpha")->value, 1);
  // A hash computed outside the table must have bit 1 cleared before it is compared with
  // storedHash.
  EXPECT_EQ(table.Find("alpha")->storedHash, qvl::hashString("alpha") & ~2u);
  EXPECT_EQ(table.Find("gamma"), nullptr);
}

TEST(HashTableTest, SteadyEraseAndInsertDoesNotGrowWithoutBound) {
  THashTable_c<std::uint32_t, int> table;
  for (std::uint32_t key = 0; key < 100000; ++key) {
    table.Insert(key, 1);
    // From key 8 on, each insertion is paired with an erasure, so eight entries stay live. If
    // erased slots were never reclaimed, they would pile up and push the capacity past 64.
    if (key >= 8) table.Erase(table.Find(key - 8));
  }
  EXPECT_EQ(table.Count(), 8);
  EXPECT_EQ(table.Capacity(), 64);
  for (std::uint32_t key = 100000 - 8; key < 100000; ++key) EXPECT_NE(table.Find(key), nullptr);
}

TEST(HashTableTest, ManyKeysAgreeWithAReferenceMap) {
  THashTable_c<std::uint32_t, std::uint32_t> table;
  std::map<std::uint32_t, std::uint32_t> reference;
  // The fixed start value makes each run use the same keys. With 5000 rounds over fewer than 3000
  // keys, many repeat, so overwriting and erasing both get exercised.
  std::uint32_t x = 12345;
  for (int i = 0; i < 5000; ++i) {
    x = x * 1103515245u + 12345u;
    std::uint32_t key = x % 3000;
    if (i % 3 == 0 && table.Find(key)) {
      table.Erase(table.Find(key));
      reference.erase(key);
    } else {
      table[key] = x;
      reference[key] = x;
    }
  }
  EXPECT_EQ(table.Count(), static_cast<int>(reference.size()));
  for (auto& [key, value] : reference) {
    ASSERT_NE(table.Find(key), nullptr);
    EXPECT_EQ(table.Find(key)->value, value);
  }
  EXPECT_LT(table.Used() * 3, table.Capacity() * 2);
}

TEST(HashTableTest, InsertAtTheFoundSlot) {
  THashTable_c<std::uint32_t, int> table;
  std::uint32_t hash;
  // No slots yet: the usual insert allocates them.
  auto* slot = table.FindSlot(1, hash);
  EXPECT_EQ(slot, nullptr);
  slot = table.InsertAt(slot, 1, 10, hash);
  EXPECT_EQ(table.Capacity(), 64);
  EXPECT_EQ(slot, table.Find(1));
  for (std::uint32_t key = 2; key <= 42; ++key) {
    slot = table.FindSlot(key, hash);
    EXPECT_EQ(table.InsertAt(slot, key, 10, hash), slot);
  }
  EXPECT_EQ(table.Capacity(), 64);
  EXPECT_EQ(table.Count(), 42);
  // The 43rd still fits; with 43 slots used the 44th grows the table first.
  slot = table.FindSlot(43, hash);
  table.InsertAt(slot, 43, 10, hash);
  EXPECT_EQ(table.Capacity(), 64);
  slot = table.FindSlot(44, hash);
  // The insertion grows the table, so the slot found above belongs to the old array. InsertAt has
  // to find a new place from the hash, and a caller must go on with the returned slot.
  table.InsertAt(slot, 44, 10, hash);
  EXPECT_EQ(table.Capacity(), 128);
  for (std::uint32_t key = 1; key <= 44; ++key) EXPECT_NE(table.Find(key), nullptr) << key;
}
