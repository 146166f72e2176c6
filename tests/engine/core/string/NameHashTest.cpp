/*
 * Checks the 32-bit FNV-1 functions against known values and shows that a result can be passed as
 * the start value of the next call, which hashes a key in parts.
 */
#include "engine/core/string/NameHash.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(NameHashTest, EmptyTextHashesToTheOffsetBasis) {
  EXPECT_EQ(qvl::hashString(""), 0x811C9DC5u);
  EXPECT_EQ(qvl::hashFnv1("", 0, 0x811C9DC5u), 0x811C9DC5u);
}

TEST(NameHashTest, KnownFnv1Values) {
  // FNV-1 (multiply first), not FNV-1a.
  EXPECT_EQ(qvl::hashString("a"), 0x050C5D7Eu);
  EXPECT_EQ(qvl::hashString("foobar"), 0x31F0B262u);
  EXPECT_NE(qvl::hashString("Name"), qvl::hashString("name"));
  // Bytes of 0x80 and above are taken unsigned.
  EXPECT_EQ(qvl::hashString("\xE9"), (0x811C9DC5u * 16777619u) ^ 0xE9u);
}

TEST(NameHashTest, CompositeKeysChain) {
  std::uint32_t value = 0x01020304;
  std::uint32_t chained = qvl::hashFnv1(&value, 4, qvl::hashString("event"));
  std::uint32_t expected = qvl::hashString("event");
  // Recomputes the hash over the bytes as they lie in memory, so the comparison holds for either
  // byte order.
  for (int i = 0; i < 4; ++i) {
    expected = (expected * 16777619u) ^ reinterpret_cast<unsigned char*>(&value)[i];
  }
  EXPECT_EQ(chained, expected);
  EXPECT_EQ(qvl::hashFnv1String("bar", qvl::hashString("foo")), qvl::hashString("foobar"));
}
