/*
 * Builds constant buffer layouts from entry tables and checks their byte size, start register and
 * hash.
 */
#include "engine/graphics/ConstantBufferLayout.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(ConstantBufferLayoutTest, SizeSpansTheEntriesAndTheHashTellsLayoutsApart) {
  struct Case {
    ConstantBufferEntry_s last;
    std::int32_t size;
  };
  // The bone palette: float4 elements at offset 192, 192 of them.
  const ConstantBufferEntry_s bones{192, kConstantFloat4, 192, HashedName_c("bones")};
  ConstantBufferLayout_c palette;
  EXPECT_TRUE(palette.Init(3, &bones, 1, true));
  // 192 float4 elements of 16 bytes make 3072. The 192 floats before the first entry are not
  // counted, but they set the start register: 192 / 4 = 48.
  EXPECT_EQ(palette.GetSize(), 3072);
  EXPECT_EQ(palette.GetStartRegister(), 48);

  // The span runs from offset 16 to the end of the last entry: 20 + 16 - 16 = 20 floats, or 80
  // bytes, for the 4x4 matrix.
  for (const Case& c : {Case{{20, kConstantFloat4x4, 1, HashedName_c("m")}, (16 + 4) * 4},
                        Case{{20, kConstantFloat3x4, 2, HashedName_c("m")}, (24 + 4) * 4},
                        Case{{20, kConstantInt4, 3, HashedName_c("m")}, (12 + 4) * 4}}) {
    const ConstantBufferEntry_s entries[2] = {{16, kConstantFloat, 1, HashedName_c("a")},
                                              c.last};
    ConstantBufferLayout_c layout;
    layout.Init(0, entries, 2, false);
    EXPECT_EQ(layout.GetSize(), c.size);
    EXPECT_NE(layout.GetHash(), palette.GetHash());
    // Equal entries must hash alike in separate objects.
    ConstantBufferLayout_c same;
    same.Init(0, entries, 2, false);
    EXPECT_EQ(same.GetHash(), layout.GetHash());
  }
}

}  // namespace
}  // namespace qvl
