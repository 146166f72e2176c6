/*
 * Follows the shadow map from its parts to the finished pass: blur weights, sets of render
 * targets, regions within a target, and then the shadow map of the sun. The base fixture opens a
 * scene on the null graphics' recorder, and SunShadowTest adds a map to light 0. Changed bounds
 * and settings are checked after a call to Render, which is where they take effect. What was drawn
 * is read from the recorded command list, mostly as dumped text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/config/ConfigVar.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GaussianBlur.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/RenderTargetRegion.h"
#include "engine/graphics/RenderTargetSet.h"
#include "engine/graphics/ShadowMapComponent.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/ViewComponent.h"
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
  // Initialised from systems, which therefore has to be declared before it.
  RenderInterface_c* recorder = systems.recorder;
};

TEST_F(ShadowMapTest, BlurWeightsFollowTheRadius) {
  GaussianBlur_c blur;
  const float* w = blur.GetWeights();
  // w[3] is the centre and w[0] the outermost tap. The weights fall off as exp(-d * d / 8) with
  // the distance d: w[2] / w[3] is about 0.8825 and w[0] / w[3] about 0.325.
  EXPECT_NEAR(w[3], 0.2161f, 1e-4f);
  EXPECT_NEAR(w[2], 0.1907f, 1e-4f);
  EXPECT_NEAR(w[1], 0.1311f, 1e-4f);
  EXPECT_NEAR(w[0], 0.0702f, 1e-4f);
  // The centre counts once and the other three count on both sides, so a blur pass neither
  // brightens nor darkens the map.
  EXPECT_NEAR(w[3] + 2 * (w[0] + w[1] + w[2]), 1.0f, 1e-6f);
  // No radius is an unblurred copy, not a division by zero.
  for (float radius : {0.0f, -1.0f}) {
    // w still points at the weights inside blur, so the new values show through it without another
    // GetWeights.
    blur.SetRadius(radius);
    EXPECT_EQ(w[3], 1.0f);
    EXPECT_EQ(w[0] + w[1] + w[2], 0.0f);
  }
}

TEST_F(ShadowMapTest, RegionsThatAreNotSeparateShareTwoTargets) {
  RenderTargetSet_c set;
  ASSERT_TRUE(set.CreateTargets("Glow", 320, 180, 3, kFormatA8R8G8B8, 0, false));
  ASSERT_EQ(set.GetRegionCount(), 3);
  // Without separate targets the regions take turns: 0 and 2 share the first target, 1 has the
  // second. A pass can then read one region while it draws into the next.
  EXPECT_EQ(set.GetRegion(0).target, set.GetRegion(2).target);
  EXPECT_NE(set.GetRegion(0).target, set.GetRegion(1).target);
  EXPECT_EQ(set.GetRegion(1).target->GetWidth(), 320);
  RenderTarget_c* second = systems.graphics->FindRenderTarget("Glow_1");
  EXPECT_EQ(second, set.GetRegion(1).target);
  // The lookup by name hands out a reference of its own, which has to be given back.
  if (second) second->Release();
  // The third region lies in the first target, so no target was created under its index.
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
  // The failed call asks for another size, count and format, so any part of it that was stored
  // would show in the two checks below.
  EXPECT_FALSE(set.CreateTargets("Glow", 64, 64, 3, kFormatR32F, 0, true));
  EXPECT_EQ(set.GetRegionCount(), 2);
  EXPECT_EQ(set.GetRegion(0).target, before);
  // Nine regions are refused even in a format that the first call could create.
  EXPECT_FALSE(set.CreateTargets("Many", 8, 8, 9, kFormatA8R8G8B8, 0, true));
}

TEST_F(ShadowMapTest, ARegionsUvRectangle) {
  RenderTargetSet_c set;
  ASSERT_TRUE(set.CreateTargets("Square", 512, 512, 1, kFormatA8R8G8B8, 0, true));
  RenderTargetRegion_s region;
  // The numbers are left, top, width and height. On 512 texels, top is 128 / 512 = 0.25, bottom is
  // (128 + 256) / 512 = 0.75 and right is 256 / 512 = 0.5.
  region.Set(set.GetRegion(0).target, 0, 128, 256, 256);
  float left, top, right, bottom;
  region.GetUVRect(left, top, right, bottom);
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(top, 0.25f);
  EXPECT_EQ(right, 0.5f);
  EXPECT_EQ(bottom, 0.75f);
  RenderTargetRegion_s inner;
  // The offset counts from the outer region, so the top is 128 + 0. The UV values still refer to
  // the whole target: the right edge is (128 + 128) / 512 = 0.5.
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
  // One call came from each of the two binds. The smaller region needs its own viewport and
  // scissor although the target stays the same.
  EXPECT_EQ(countCalls("SetViewport("), 2);
  EXPECT_EQ(countCalls("SetScissor("), 2);
  EXPECT_EQ(countCalls("EndScene("), 1);
}

// The sun's shadow map on a 64 x 32 map, with the light camera's unit
// projection.
class SunShadowTest : public ShadowMapTest {
 protected:
  void SetUp() override {
    ShadowMapTest::SetUp();
    sun = GraphicsSystem_c::GetLightingManager()->GetLight(0);
    ASSERT_TRUE(sun->AttachShadowMap(64, 32, ShadowMapComponent_c::kModeBlurred));
    ViewComponent_c* view = sun->GetShadowView();
    view->SetProjectionType(ViewComponent_c::PROJECTION_ORTHOGRAPHIC);
    view->SetViewSize(1.0f, 1.0f);
    view->SetClipPlanes(0.0f, 1.0f);
    shadow = sun->GetShadowMap();
  }
  // Compares exactly, without a tolerance, because the tests use it to tell an untouched matrix
  // from a newly computed one. A NaN in either matrix makes it false.
  static bool same(const Matrix44_s& a, const Matrix44_s& b) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (a.m[r][c] != b.m[r][c]) return false;
      }
    }
    return true;
  }

  DirectionalLight_c* sun = nullptr;
  ShadowMapComponent_c* shadow = nullptr;
};

TEST_F(SunShadowTest, TheProjectionIsTheIdentityUntilTheMapHasBounds) {
  shadow->Render(false);
  // A default Matrix44_s is the identity. The tests below use it as the sign that no fit has
  // happened yet.
  EXPECT_TRUE(same(shadow->GetFittedProjection(), Matrix44_s()));
  shadow->SetBounds({{-10, -10, -10}, {10, 10, 10}});
  shadow->Render(false);
  EXPECT_FALSE(same(shadow->GetFittedProjection(), Matrix44_s()));
}

TEST_F(SunShadowTest, SmallBoundsChangesAreIgnored) {
  EXPECT_TRUE(shadow->SetBounds({{-10, -10, -10}, {10, 10, 10}}));
  EXPECT_FALSE(shadow->SetBounds({{-10.01f, -10, -10}, {10, 10, 10.01f}}));
  // The refused change was not stored, so this is measured against the first bounds. A shift of
  // 0.1 is taken where 0.01 was not.
  EXPECT_TRUE(shadow->SetBounds({{-10.1f, -10, -10}, {10, 10, 10}}));
}

TEST_F(SunShadowTest, TheBlurSettingActsAtTheNextRender) {
  ConfigVar_c* blur = systems.config->FindVariable("Blur", "Graphics/Shadows");
  ASSERT_NE(blur, nullptr);
  blur->SetFloat(3.0f);
  GaussianBlur_c expected;
  expected.SetRadius(3.0f);
  // The setting has changed, but the component still holds the old weights until Render reads it.
  EXPECT_NE(shadow->GetBlur().GetWeights()[3], expected.GetWeights()[3]);
  shadow->Render(false);
  EXPECT_EQ(shadow->GetBlur().GetWeights()[3], expected.GetWeights()[3]);
}

TEST_F(SunShadowTest, BoundsOutOfTheCamerasViewKeepThePreviousProjection) {
  Camera_c camera;
  camera.GetView()->SetClipPlanes(1.0f, 100.0f);
  shadow->FitToView(camera.GetView());
  shadow->SetBounds({{-10, -10, 20}, {10, 10, 40}});
  shadow->Render(false);
  const Matrix44_s fitted = shadow->GetFittedProjection();
  // Makes sure that a real fit exists first. Otherwise the comparison after the second Render
  // would also hold for a map that was never fitted.
  EXPECT_FALSE(same(fitted, Matrix44_s()));
  // Behind the camera: no face of the box survives the clipping.
  shadow->SetBounds({{-10, -10, -40}, {10, 10, -20}});
  shadow->Render(false);
  EXPECT_TRUE(same(shadow->GetFittedProjection(), fitted));
  for (int r = 0; r < 4; ++r) {
    // An empty clipped box must not reach the fit, where its missing extent could put infinities
    // or NaN into the matrix.
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(shadow->GetShadowMatrix().m[r][c]));
  }
}

TEST_F(SunShadowTest, TheBleedBiasStaysBelowOne) {
  ConfigVar_c* bleed = systems.config->FindVariable("BleedBias", "Graphics/Shadows");
  ASSERT_NE(bleed, nullptr);
  float exponent = 0.0f;
  float bias = 0.0f;
  shadow->GetShadowFilterValues(exponent, bias);
  // 0.6931472 is the natural logarithm of 2, so the exponent is about 184.7.
  EXPECT_NEAR(exponent, 128.0f / 0.6931472f, 1e-3f);
  EXPECT_EQ(bias, 0.5f);
  // Values below one pass unchanged, even 0.995, which lies above the substitute 0.99, so this is
  // not a clamp to 0.99. NaN takes the substitute too, which a comparison that lets NaN through
  // would miss.
  const struct {
    float setting;
    float sent;
  } cases[] = {{0.995f, 0.995f}, {1.0f, 0.99f}, {4.0f, 0.99f}, {std::nanf(""), 0.99f}};
  for (const auto& c : cases) {
    bleed->SetFloat(c.setting);
    shadow->GetShadowFilterValues(exponent, bias);
    EXPECT_EQ(bias, c.sent) << c.setting;
  }
}

TEST_F(SunShadowTest, TheLightingConstantsCarryTheMap) {
  shadow->SetBounds({{-10, -10, -10}, {10, 10, 10}});
  shadow->Render(false);
  // Has to follow Render, since the upload copies the matrix that Render computed.
  GraphicsSystem_c::GetLightingManager()->UploadConstants();
  const auto* v = static_cast<const float*>(recorder->GetVertexConstants(1).data);
  const auto* p = static_cast<const float*>(recorder->GetPixelConstants(0).data);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(p, nullptr);
  const float params[4] = {128.0f / 0.6931472f, 2.0f, -1.0f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    // The same four values go to both stages at different places: from float 12 in the vertex
    // block and from float 16 in the pixel block.
    EXPECT_FLOAT_EQ(v[12 + i], params[i]) << i;
    EXPECT_FLOAT_EQ(p[16 + i], params[i]) << i;
    EXPECT_EQ(p[20 + i], 64.0f) << i;
  }
  const Matrix44_s matrix = shadow->GetShadowMatrix();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The matrix is stored transposed: v[17], row 0 and column 1 of the block, holds m[1][0].
      EXPECT_EQ(v[16 + row * 4 + column], matrix.m[column][row]) << row << column;
    }
  }
}

TEST_F(SunShadowTest, RenderDrawsTheMapUnlessShadowsAreOff) {
  shadow->SetBounds({{-10, -10, -10}, {10, 10, 10}});
  shadow->Render(false);
  EXPECT_EQ(countCalls("Dynamic Shadow Map"), 1);
  ConfigVar_c* enable = systems.config->FindVariable("Enable", "Graphics/Shadows");
  ASSERT_NE(enable, nullptr);
  enable->SetBool(false);
  shadow->Render(false);
  // The count is still the one from the first Render, so the second recorded no pass. The switch
  // is read at each Render and needs no new map.
  EXPECT_EQ(countCalls("Dynamic Shadow Map"), 1);
}

TEST_F(SunShadowTest, TheCasterConstantsAreRecordedOnceInsideTheMapsPass) {
  shadow->SetBounds({{-10, -10, -10}, {10, 10, 10}});
  shadow->Render(false);
  String_c text;
  dumpCommandList(*recorder->GetCommandList(), text);
  const std::string dump(text.Data());
  // The casters' block is the only 80-byte vertex block of the pass.
  const std::string casters = ", 80);";
  std::size_t count = 0;
  std::size_t first = std::string::npos;
  for (std::size_t at = dump.find("BindVertexConstants("); at != std::string::npos;
       at = dump.find("BindVertexConstants(", at + 1)) {
    const std::size_t end = dump.find('\n', at);
    // Looks at the end of the call's own line, counted back from its newline, so blocks of another
    // size are skipped.
    if (dump.compare(end - casters.size(), casters.size(), casters) != 0) continue;
    // Keeps the place of the first match and goes on counting, so a block recorded once per caster
    // would fail the check.
    if (count++ == 0) first = at;
  }
  EXPECT_EQ(count, 1u);
  // If the marker were missing, find would return npos, the largest value, and the comparison
  // would fail as well.
  EXPECT_LT(dump.find("PushMarker(\"Dynamic Shadow Map\")"), first);
}

TEST_F(ShadowMapTest, AMapWithoutTargetsDrawsNothing) {
  // Both formats have to be off before the map is attached, which is why this test uses the base
  // fixture and not SunShadowTest.
  systems.device->SetFormatSupported(gfx::FormatL16, false);
  systems.device->SetFormatSupported(gfx::FormatR32F, false);
  DirectionalLight_c* sun = GraphicsSystem_c::GetLightingManager()->GetLight(0);
  EXPECT_FALSE(sun->AttachShadowMap(64, 32, ShadowMapComponent_c::kModeBlurred));
  // The component exists even though attaching failed, so callers can still reach a map that has
  // no targets.
  ShadowMapComponent_c* shadow = sun->GetShadowMap();
  ASSERT_NE(shadow, nullptr);
  shadow->SetBounds({{-10, -10, -10}, {10, 10, 10}});
  const std::int32_t before = recorder->GetCommandList()->GetWritePosition();
  shadow->Render(false);
  // An equal write position shows that not even a marker was recorded.
  EXPECT_EQ(recorder->GetCommandList()->GetWritePosition(), before);
  EXPECT_EQ(shadow->GetMapWidth(), 0);
}

}  // namespace
}  // namespace qvl
