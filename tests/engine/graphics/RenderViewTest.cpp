/*
 * Drives whole frames of a view on the null device and reads the order of the passes from the
 * markers left in the recorder. PassView supplies the frame sequence in forward or deferred mode,
 * and the fixture supplies materials and objects to draw. Tests that look at markers call
 * RenderFrame directly, because the scene's Render replays the frame and empties the list. Other
 * tests cover the targets, the light configuration and the colour matrix.
 */
#include "engine/graphics/RenderView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/components/GameObject.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/engine/graphics/support/FramePasses.h"

namespace qvl {
namespace {

// A view that runs the passes of its mode in their order, and composites
// "Main" with the glow.
class PassView : public RenderView_c {
 public:
  // Mode and sizes are set first, because the calls below take none of them as arguments.
  // CreatePostResources follows CreateTargets because the post materials hold the textures of the
  // targets. A quarter size of 320 by 240 is 80 by 60.
  PassView(bool deferred, std::uint32_t width, std::uint32_t height) {
    m_deferred = deferred;
    m_width = width;
    m_height = height;
    m_quarterWidth = width / 4;
    m_quarterHeight = height / 4;
    m_shadowMapWidth = 256;
    m_shadowMapHeight = 128;
    m_shadowMapMode = 1;
    Init(true);
    CreateTargets();
    AttachSunShadow();
    BuildScreenQuads();
    CreatePostResources();
  }
  // The shadow map is drawn here in forward mode only, before the scene that uses it. The glow is
  // made from the finished scene, so downsampling and blur follow ScenePass, and the composite
  // comes last.
  void RenderFrame() override {
    RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
    ++frames;
    ApplyLightingConfig();
    if (!m_deferred) RenderShadows(camera.GetView());
    ScenePass(camera.GetView());
    DownsamplePass();
    BlurGlow();
    // Without the material the frame ends after the glow, and no scene is begun that would need an
    // end.
    if (!m_compositeMaterial) return;
    render->BeginScene(false);
    render->PushMarker("Composite");
    render->BindVertexDeclaration(m_compositeDeclaration);
    m_compositeMaterial->Bind(0);
    render->DrawUserPrimitives(kPrimTypeTriangleFan, 4, m_compositeQuad);
    render->PopMarker();
    render->EndScene(true);
  }

  Camera_c camera;
  int frames = 0;
};

class RenderViewTest : public ::testing::Test {
 protected:
  void SetUp() override { program->AddRef(); }
  void TearDown() override {
    // The objects go first, since their materials use the program; the fixture's own reference to
    // it is given up afterwards.
    GraphicsSystem_c::GetRenderScene()->DeleteAllObjects();
    program->Release();
  }

  // The frame's markers in order; with items, also "item" for each draw of
  // a draw item.
  std::vector<std::string> markers(bool items = false) const {
    FramePassReading_s reading;
    reading.items = items;
    return framePasses(*systems.recorder, reading);
  }
  // A material drawn in the forward pass 0 and the deferred pass 6.
  Material_c* material(float alpha) {
    // The caller receives one reference, which addObject passes on. An alpha below 1 puts the item
    // in the transparent list.
    Material_c* made = systems.resources->CreateMaterial(nullptr);
    made->SetShaderProgram(program, 0);
    made->SetShaderProgram(program, RenderView_c::kDeferredPass);
    made->SetDiffuseColour(1, 1, 1, alpha);
    return made;
  }
  // An object ahead of the camera with one item of the material, which the
  // object holds.
  void addObject(Material_c* itemMaterial) {
    auto* object = new GameObject_c();
    auto* renderable = static_cast<RenderableComponent_c*>(
        object->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    object->InitialiseComponents();
    object->GetTransform()->SetPosition({0, 0, 10});
    // The object must take hold before the helper releases its reference, or the material could go
    // while the item still points to it.
    object->HoldResource(itemMaterial);
    itemMaterial->Release();
    DrawItem_c item;
    item.boundsMin = {-1, -1, -1};
    item.boundsMax = {1, 1, 1};
    item.material = itemMaterial;
    item.vertexCount = 4;
    item.indexCount = 6;
    item.primitiveCount = 2;
    // The mask sets all four level-of-detail bits, so the item is drawn at whatever level its
    // distance selects.
    renderable->AddDrawItem(item, false, 0xF0000000u);
    // The scene takes over the object; TearDown deletes it through DeleteAllObjects.
    GraphicsSystem_c::GetRenderScene()->AddObjectAutoId(object);
  }

  // Declared before the program, so the graphics systems exist when the program is constructed.
  NullGraphics systems;
  D3DShaderProgram_c* program = new D3DShaderProgram_c(10, 20);
};

TEST_F(RenderViewTest, AForwardFrameDrawsTheShadowMapThenTheSceneThenTheGlow) {
  PassView view(false, 320, 240);
  view.RenderFrame();
  // The first pair of blurs belongs to the shadow map, the second to the glow.
  EXPECT_EQ(markers(), (std::vector<std::string>{"Dynamic Shadow Map", "Horizontal blur",
                                                 "Vertical blur", "Scene render", "Downsample",
                                                 "Horizontal blur", "Vertical blur",
                                                 "Composite"}));
}

TEST_F(RenderViewTest, ADeferredFrameLightsAndCompositesBeforeTheTransparentPass) {
  PassView view(true, 320, 240);
  view.RenderFrame();
  EXPECT_EQ(markers(),
            (std::vector<std::string>{"Scene render", "Lighting", "Deferred composite",
                                      "Transparent pass", "Downsample", "Horizontal blur",
                                      "Vertical blur", "Composite"}));
}

// The transparent object is added first and still drawn last, so the order comes from the passes
// and not from the scene. The opaque item falls under "Scene render".
TEST_F(RenderViewTest, DeferredModeDrawsTheTransparentListAfterTheComposite) {
  PassView view(true, 320, 240);
  addObject(material(0.5f));
  addObject(material(1.0f));
  view.RenderFrame();
  EXPECT_EQ(markers(true), (std::vector<std::string>{"Scene render", "item", "Lighting",
                                                     "Deferred composite", "Transparent pass",
                                                     "item", "Downsample", "Horizontal blur",
                                                     "Vertical blur", "Composite"}));
}

TEST_F(RenderViewTest, TheSceneRendersItsActiveViewAndReplaysTheFrame) {
  RenderScene_c* scene = GraphicsSystem_c::GetRenderScene();
  {
    PassView view(false, 64, 64);
    scene->SetActiveView(&view);
    RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
    scene->Render();
    EXPECT_EQ(view.frames, 1);
    // Replaying the frame also resets the list, ready for the next one.
    EXPECT_EQ(recorder->GetCommandList()->GetWritePosition(), 0);
  }
  // A view that goes is no longer drawn.
  EXPECT_EQ(scene->GetActiveView(), nullptr);
  // With no active view, this call has to return without drawing.
  scene->Render();
}

TEST_F(RenderViewTest, APassWithoutItsTargetIsSkipped) {
  // Must precede the view, whose constructor creates the targets. Without this format the lighting
  // target stays null, and its pass leaves no marker.
  systems.device->SetFormatSupported(gfx::FormatA16B16G16R16F, false);
  PassView view(true, 320, 240);
  EXPECT_EQ(view.GetLightingTarget(), nullptr);
  view.RenderFrame();
  const std::vector<std::string> seen = markers();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Lighting"), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Scene render"), 1);
}

// New targets bring new textures, so materials set up in the constructor would keep pointing at
// the old ones unless Resize updates them.
TEST_F(RenderViewTest, ResizeMakesTheTargetsAgainAndPointsThePostMaterialsAtThem) {
  for (bool deferred : {false, true}) {
    PassView view(deferred, 320, 240);
    view.Resize(128, 64);
    ASSERT_NE(view.GetMainTarget(), nullptr) << deferred;
    EXPECT_EQ(view.GetMainTarget()->GetWidth(), 128);
    EXPECT_EQ(view.GetMainTarget()->GetHeight(), 64);
    // A quarter of the new width: 128 / 4 = 32.
    EXPECT_EQ(view.GetGlowRegion(2).right - view.GetGlowRegion(2).left, 32);
    EXPECT_EQ(view.GetCompositeMaterial()->GetTexture(1), view.GetMainTarget()->GetTexture());
    EXPECT_EQ(view.GetDownsampleMaterial()->GetTexture(0), view.GetMainTarget()->GetTexture());
    if (deferred) {
      ASSERT_NE(view.GetLightingTarget(), nullptr);
      EXPECT_EQ(view.GetLightingTarget()->GetWidth(), 128);
    }
  }
}

TEST_F(RenderViewTest, ForwardModeMultisamplesOnlyWhenTheDeviceCan) {
  {
    PassView view(false, 64, 64);
    ASSERT_NE(view.GetMainTarget(), nullptr);
    EXPECT_EQ(view.GetMainTarget()->GetMultisampleLevel(), 1);
  }
  // The first view is gone by now. Support is looked up when targets are made, so only the next
  // view sees the change.
  systems.device->SetMultiSampleSupported(2, false);
  PassView view(false, 64, 64);
  ASSERT_NE(view.GetMainTarget(), nullptr);
  EXPECT_EQ(view.GetMainTarget()->GetMultisampleLevel(), 0);
}

TEST_F(RenderViewTest, ALightTurnedByLessThanTheToleranceKeepsItsDirection) {
  PassView view(false, 64, 64);
  view.ApplyLightingConfig();
  DirectionalLight_c* sun = GraphicsSystem_c::GetLightingManager()->GetLight(0);
  const Vector3_s before = sun->GetDirection();
  TransformComponent_c* camera = sun->GetShadowTransform();
  ASSERT_NE(camera, nullptr);
  // Asking for the matrix clears the dirty mark, so that a mark found later must come from the
  // second ApplyLightingConfig.
  camera->GetWorldMatrix();
  ConfigVar_c* x = systems.config->FindVariable("x", "Graphics/GlobalDirectionalLight0/Direction");
  ASSERT_NE(x, nullptr);
  const float setting = x->GetFloat();
  x->SetFloat(setting + 0.01f);
  view.ApplyLightingConfig();
  EXPECT_EQ(sun->GetDirection().x, before.x);
  EXPECT_FALSE(camera->IsDirty());
  // Measured from the original setting, not from the small step before, so the change is 0.5 and
  // beyond the tolerance.
  x->SetFloat(setting + 0.5f);
  view.ApplyLightingConfig();
  EXPECT_NE(sun->GetDirection().x, before.x);
  EXPECT_TRUE(camera->IsDirty());
}

// Offsets are in row 3 of the matrix and channel weights in the upper 3 by 3 part. With a tint mix
// of 0, the tint colour has no effect.
TEST_F(RenderViewTest, ColourTransforms) {
  const Matrix44_s neutral =
      RenderView_c::BuildColourTransform(0.0f, 1.0f, 1.0f, {1.0f, 1.0f, 1.0f}, 0.0f, 1.0f);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(neutral.m[row][column], row == column ? 1.0f : 0.0f, 1e-6f) << row << column;
    }
  }
  // No saturation: every channel becomes the mean of the three.
  const Matrix44_s grey =
      RenderView_c::BuildColourTransform(0.0f, 0.0f, 1.0f, {1.0f, 1.0f, 1.0f}, 0.0f, 1.0f);
  EXPECT_NEAR(grey.m[0][1], 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(grey.m[2][2], 1.0f / 3.0f, 1e-6f);
  // A full tint mix adds the tint; brightness 1.5 adds a half.
  const Matrix44_s lifted =
      RenderView_c::BuildColourTransform(0.0f, 1.0f, 1.0f, {0.25f, 0.0f, 0.0f}, 1.0f, 1.5f);
  // Tint 0.25 * 1 plus brightness 1.5 - 1 gives 0.75. Green has no tint and gets just the 0.5.
  // Brightness shifts the channels, so the diagonal stays at 1.
  EXPECT_NEAR(lifted.m[3][0], 0.75f, 1e-6f);
  EXPECT_NEAR(lifted.m[3][1], 0.5f, 1e-6f);
  EXPECT_NEAR(lifted.m[0][0], 1.0f, 1e-6f);
}

}  // namespace
}  // namespace qvl
