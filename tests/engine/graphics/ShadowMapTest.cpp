#include <gtest/gtest.h>

#include "engine/graphics/GaussianBlur.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/RenderTargetRegion.h"
#include "engine/graphics/RenderTargetSet.h"
#include "engine/graphics/TextureFormat.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

class ShadowMapTest : public ::testing::Test {
 protected:
  void SetUp() override { recorder->BeginScene(true); }

  // How often the frame's dump shows the call.
  std::int32_t countCalls(const char* call) const {
    String_c text;
    dumpCommandList(*recorder->GetCommandList(), text);
    std::int32_t count = 0;
    for (std::int32_t at = text.Find(call); at >= 0; at = text.Find(call, at + 1)) ++count;
    return count;
  }

  NullGraphics systems;
  RenderInterface_c* recorder = systems.recorder;
};

TEST_F(ShadowMapTest, BlurWeightsFollowTheRadius) {
  GaussianBlur_c blur;
  const float* w = blur.GetWeights();
  EXPECT_NEAR(w[3], 0.2161f, 1e-4f);
  EXPECT_NEAR(w[2], 0.1907f, 1e-4f);
  EXPECT_NEAR(w[1], 0.1311f, 1e-4f);
  EXPECT_NEAR(w[0], 0.0702f, 1e-4f);
  EXPECT_NEAR(w[3] + 2 * (w[0] + w[1] + w[2]), 1.0f, 1e-6f);
  // No radius is an unblurred copy, not a division by zero.
  for (float radius : {0.0f, -1.0f}) {
    blur.SetRadius(radius);
    EXPECT_EQ(w[3], 1.0f);
    EXPECT_EQ(w[0] + w[1] + w[2], 0.0f);
  }
}

TEST_F(ShadowMapTest, RegionsThatAreNotSeparateShareTwoTargets) {
  RenderTargetSet_c set;
  ASSERT_TRUE(set.CreateTargets("Glow", 320, 180, 3, kFormatA8R8G8B8, 0, false));
  ASSERT_EQ(set.GetRegionCount(), 3);
  EXPECT_EQ(set.GetRegion(0).target, set.GetRegion(2).target);
  EXPECT_NE(set.GetRegion(0).target, set.GetRegion(1).target);
  EXPECT_EQ(set.GetRegion(1).target->GetWidth(), 320);
  RenderTarget_c* second = systems.graphics->FindRenderTarget("Glow_1");
  EXPECT_EQ(second, set.GetRegion(1).target);
  if (second) second->Release();
  EXPECT_EQ(systems.graphics->FindRenderTarget("Glow_2"), nullptr);

  RenderTargetSet_c separate;
  ASSERT_TRUE(separate.CreateTargets("ShadowMap", 64, 32, 3, kFormatA8R8G8B8, 0, true));
  EXPECT_NE(separate.GetRegion(0).target, separate.GetRegion(2).target);
}

TEST_F(ShadowMapTest, AFailedSetKeepsItsRegions) {
  RenderTargetSet_c set;
  ASSERT_TRUE(set.CreateTargets("Glow", 32, 32, 2, kFormatA8R8G8B8, 0, true));
  RenderTarget_c* before = set.GetRegion(0).target;
  systems.device->SetFormatSupported(gfx::FormatR32F, false);
  EXPECT_FALSE(set.CreateTargets("Glow", 64, 64, 3, kFormatR32F, 0, true));
  EXPECT_EQ(set.GetRegionCount(), 2);
  EXPECT_EQ(set.GetRegion(0).target, before);
  EXPECT_FALSE(set.CreateTargets("Many", 8, 8, 9, kFormatA8R8G8B8, 0, true));
}

TEST_F(ShadowMapTest, ARegionsUvRectangle) {
  RenderTargetSet_c set;
  ASSERT_TRUE(set.CreateTargets("Square", 512, 512, 1, kFormatA8R8G8B8, 0, true));
  RenderTargetRegion_s region;
  region.Set(set.GetRegion(0).target, 0, 128, 256, 256);
  float left, top, right, bottom;
  region.GetUVRect(left, top, right, bottom);
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(top, 0.25f);
  EXPECT_EQ(right, 0.5f);
  EXPECT_EQ(bottom, 0.75f);
  RenderTargetRegion_s inner;
  inner.SetSubRegion(region, 128, 0, 128, 128);
  EXPECT_EQ(inner.left, 128);
  EXPECT_EQ(inner.top, 128);
  EXPECT_EQ(inner.uvRight, 0.5f);
}

TEST_F(ShadowMapTest, BindingARegionOfTheBoundTargetSetsOnlyViewportAndScissor) {
  RenderTargetSet_c set;
  ASSERT_TRUE(set.CreateTargets("Glow", 64, 64, 3, kFormatA8R8G8B8, 0, false));
  set.GetRegion(0).Bind(0);
  EXPECT_EQ(countCalls("BindRenderTarget("), 1);
  // Inside a scene the target changes between two scenes.
  EXPECT_EQ(countCalls("EndScene("), 1);
  // Region 2 lies in the same target as region 0.
  RenderTargetRegion_s quarter;
  quarter.SetSubRegion(set.GetRegion(2), 0, 0, 32, 32);
  quarter.Bind(0);
  EXPECT_EQ(countCalls("BindRenderTarget("), 1);
  EXPECT_EQ(countCalls("SetViewport("), 2);
  EXPECT_EQ(countCalls("SetScissor("), 2);
  EXPECT_EQ(countCalls("EndScene("), 1);
}

}  // namespace
}  // namespace qvl
