/*
 * Draws items through the render interface on a null device, then checks what was recorded: the
 * references in the command list, the calls in its text dump and the constants left behind. The
 * fixture's one item has a material with a different program for each of seven passes, so the
 * program that turns up in the references shows which pass a draw chose. Bound state carries over
 * from draw to draw, so the number of binds matters as much as their order. Recorded commands name
 * the fixture's resources and have to be reset before those are released.
 */
#include "engine/graphics/DrawItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/Object.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ShaderConstants.h"
#include "engine/graphics/Texture.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

class DrawOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    components = ComponentSystem_c::Create();
    // The graphics system comes before the render interface is fetched, since GetRenderInterface
    // hands out the interface the tests record through.
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    recorder = GraphicsSystem_c::GetRenderInterface();
    // A separate program object per pass lets a bare pointer identify the pass. The fixture holds
    // its own reference to each, so a program stays alive even when a test takes it out of the
    // material.
    for (int pass = 0; pass < 7; ++pass) {
      programs[pass] = new D3DShaderProgram_c(10 + pass, 20 + pass);
      programs[pass]->AddRef();
      material->SetShaderProgram(programs[pass], pass);
    }
    material->AddRef();
    buffer->AddRef();
    // The buffer sizes match the item's vertexCount of 4 and indexCount of 6 set below; change
    // them together.
    buffer->Create(4, 16, false);
    indices->AddRef();
    indices->Create(6, true, false);
    item.declaration = graphics->GetPosition2TexCoordDeclaration();
    item.vertexBuffer = buffer;
    item.indexBuffer = indices;
    item.material = material;
    item.vertexCount = 4;
    item.indexCount = 6;
    recorder->BeginScene(true);
  }
  void TearDown() override {
    // The recorded commands go first, because they name the material, programs and buffers
    // released next. The systems then end in the reverse of their order in SetUp.
    recorder->ResetCommands();
    material->Release();
    for (D3DShaderProgram_c* program : programs) program->Release();
    buffer->Release();
    indices->Release();
    graphics.reset();
    components->Shutdown();
    delete components;
    config->Shutdown();
    delete config;
  }

  // The programs the frame named, in order: each bind names its program.
  std::vector<Resource_c*> boundPrograms() const {
    std::vector<Resource_c*> out;
    for (Resource_c* resource : recorder->GetCommandList()->GetReferences()) {
      // References of other kinds fail the cast and are left out. Repeats stay in, so a program
      // bound twice would show up twice.
      if (dynamic_cast<ShaderProgram_c*>(resource)) out.push_back(resource);
    }
    return out;
  }
  // How often the frame's dump shows the call.
  std::int32_t countCalls(const char* call) const {
    String_c text;
    dumpCommandList(*recorder->GetCommandList(), text);
    std::int32_t count = 0;
    // Each search starts one character past the last match and ends when Find returns a negative
    // index. Callers pass the name with its opening parenthesis so that a longer name with the
    // same beginning is not counted.
    for (std::int32_t at = text.Find(call); at >= 0; at = text.Find(call, at + 1)) ++count;
    return count;
  }

  ConfigSystem_c* config = nullptr;
  ComponentSystem_c* components = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  RenderInterface_c* recorder = nullptr;
  D3DShaderProgram_c* programs[7] = {};
  // Created with the fixture object, before SetUp, which takes the first reference to each of
  // these three; the Release calls in TearDown give it back.
  Material_c* material = new Material_c();
  D3DVertexBuffer_c* buffer = new D3DVertexBuffer_c();
  D3DIndexBuffer_c* indices = new D3DIndexBuffer_c();
  DrawItem_c item;
};

TEST_F(DrawOperationsTest, ANewItemsValues) {
  const DrawItem_c fresh;
  EXPECT_EQ(fresh.nodeName.Hash(), 0xFDC0F137u);
  EXPECT_EQ(fresh.sortKey, 0x8000u);
  EXPECT_EQ(fresh.flags, 0x01000001u);
  // The box starts inside out, with min above max, so that growing it by a first point sets both
  // corners to that point.
  EXPECT_EQ(fresh.boundsMin.x, 1e10f);
  EXPECT_EQ(fresh.boundsMax.z, -1e10f);
}

// The second draw finds the same material already bound, so it adds a draw call and no further
// bind.
TEST_F(DrawOperationsTest, TwoItemsOfOneMaterialBindItOnce) {
  recorder->Draw(item);
  recorder->Draw(item);
  EXPECT_EQ(boundPrograms(), std::vector<Resource_c*>{programs[0]});
  // The material's pixel constants once; the two draws.
  EXPECT_EQ(countCalls("BindPixelConstants("), 1);
  EXPECT_EQ(countCalls("DrawIndexedPrimitives("), 2);
}

// Each object's bone palette is uploaded with its own items, for the
// program of their material.
TEST_F(DrawOperationsTest, AnItemUploadsItsObjectsBonePalette) {
  // Palettes of two and three bones make the bone count alone tell whose palette is loaded.
  std::vector<Matrix44_s> bonesA(2), bonesB(3);
  bonesA[1].m[3][0] = 5.0f;
  bonesB[1].m[3][0] = 7.0f;
  const ShaderConstants_c::BonePalette_s paletteA{&bonesA[0].m[0][0], 2};
  const ShaderConstants_c::BonePalette_s paletteB{&bonesB[0].m[0][0], 3};
  ShaderConstants_c first, second;
  first.SetBonePalette(&paletteA);
  first.SetDirty();
  second.SetBonePalette(&paletteB);
  second.SetDirty();
  // The copy shares material and buffers with item, so the two draws differ in their constants
  // alone and a palette skipped along with an unchanged material would be noticed.
  DrawItem_c other = item;
  item.shaderConstants = &first;
  other.shaderConstants = &second;
  // Bone 1's first row ends with its translation along x.
  constexpr int kBone1X = 12 + 3;
  recorder->Draw(item);
  ASSERT_EQ(recorder->GetBoneCount(), 2);
  EXPECT_EQ(recorder->GetBoneMatrices()[kBone1X], 5.0f);
  recorder->Draw(other);
  ASSERT_EQ(recorder->GetBoneCount(), 3);
  EXPECT_EQ(recorder->GetBoneMatrices()[kBone1X], 7.0f);
  // Nothing was marked dirty again, yet the first palette has to come back, because the other
  // object's bones had replaced it.
  recorder->Draw(item);
  EXPECT_EQ(recorder->GetBoneMatrices()[kBone1X], 5.0f);
}

TEST_F(DrawOperationsTest, PassesByLightsAndOverride) {
  // Lit, but a shadow caster: no lights, pass 0, no light constants.
  item.flags |= DrawItem_c::kFlagPointLit | (1u << 2);
  recorder->Draw(item);
  EXPECT_EQ(recorder->GetLightCount(), 0);
  EXPECT_EQ(countCalls("BindPixelConstants("), 1);  // the material's only
  EXPECT_EQ(boundPrograms(), std::vector<Resource_c*>{programs[0]});

  recorder->ResetCommands();
  recorder->BeginScene(true);
  // Draws skip state that is already bound, so that memory is cleared along with the commands
  // before the new frame's binds are counted.
  recorder->ClearDrawCaches();
  recorder->SetMaterialPassOverride(6);
  recorder->Draw(item);
  recorder->Draw(item);
  // With -1 the choice returns to the lights. The item uses none, so pass 0 follows, and
  // programs[6] is listed once for its two draws.
  recorder->SetMaterialPassOverride(-1);
  recorder->Draw(item);
  EXPECT_EQ(boundPrograms(), (std::vector<Resource_c*>{programs[6], programs[0]}));
}

// A lit item that no light reaches still gets its light constants written, as zeros, so values
// from an earlier lit item cannot show through.
TEST_F(DrawOperationsTest, ALitItemWithoutLightsGetsZeroLightConstants) {
  item.flags |= DrawItem_c::kFlagPointLit;
  recorder->Draw(item);
  const auto* pixel = static_cast<const float*>(recorder->GetPixelConstants(2).data);
  ASSERT_NE(pixel, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel[i], 0.0f) << i;
  // The object constants hold the world matrix in floats 0 to 15, then four floats for each of two
  // lights: position in the first three and radius in the fourth.
  const auto* object = static_cast<const float*>(recorder->GetVertexConstants(2).data);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object[0], 1.0f);  // identity world, transposed
  for (int i = 16; i < 24; ++i) EXPECT_EQ(object[i], 0.0f) << i;
}

// Three point lights, filed in the grid, that reach the origin.
struct ThreeLights {
  ThreeLights() {
    for (int i = 0; i < 3; ++i) {
      lights[i] = static_cast<PointLight_c*>(
          owner.AddComponent(PointLightingComponentPool_c::Instance().GetTypeId()));
      // Light 0 stands at (1, 2, 3) with radius 10, light 2 at (3, 2, 3) with radius 30. The
      // farthest is about 4.7 from the origin, well within its radius.
      lights[i]->SetPosition({static_cast<float>(i + 1), 2.0f, 3.0f});
      lights[i]->radius = 10.0f * static_cast<float>(i + 1);
      lights[i]->colour[0] = 0.5f;
      lights[i]->colour[3] = 2.0f;
    }
    // Update files the lights in the grid, so positions and radii have to be set before it.
    PointLightingComponentPool_c::Instance().Update(0.0f);
  }
  Object_c owner;
  PointLight_c* lights[3] = {};
};

TEST_F(DrawOperationsTest, WithThreeLightsTheFirstTwoAreUsedAndThePassIsTwo) {
  ThreeLights source;
  item.flags |= DrawItem_c::kFlagPointLit;
  // A new item's box is inside out; the item needs a real one around the origin for the lights to
  // be matched against.
  item.boundsMin = {-1.0f, -1.0f, -1.0f};
  item.boundsMax = {1.0f, 1.0f, 1.0f};
  recorder->Draw(item);
  // All three lights reach the box, but the constants have room for two. The pass equals the
  // number of lights used, hence programs[2].
  EXPECT_EQ(recorder->GetLightCount(), 2);
  EXPECT_EQ(boundPrograms(), std::vector<Resource_c*>{programs[2]});
  const auto* object = static_cast<const float*>(recorder->GetVertexConstants(2).data);
  const auto* pixel = static_cast<const float*>(recorder->GetPixelConstants(2).data);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(object[16], 1.0f);
  EXPECT_EQ(object[19], 10.0f);
  EXPECT_EQ(object[20], 2.0f);
  EXPECT_EQ(object[23], 20.0f);
  // Colour times intensity, alpha 1.
  EXPECT_EQ(pixel[0], 1.0f);
  EXPECT_EQ(pixel[3], 1.0f);
  EXPECT_EQ(pixel[4], 1.0f);
}

TEST_F(DrawOperationsTest, AnItemWithoutAProgramForItsPassIsSkippedAndCounted) {
  // The override forces pass 3, whose program is now missing. An unchanged write position shows
  // that the draw gave up before recording anything, even a state change.
  material->SetShaderProgram(nullptr, 3);
  recorder->SetMaterialPassOverride(3);
  const std::int32_t before = recorder->GetCommandList()->GetWritePosition();
  recorder->Draw(item);
  EXPECT_EQ(recorder->GetCommandList()->GetWritePosition(), before);
  EXPECT_EQ(recorder->GetSkippedDraws(), 1);
}

struct FakeTexture : Texture_c {
  // The texture lives on the stack, so it holds a reference to itself; the count then never falls
  // to zero through the material's releases.
  FakeTexture() { AddRef(); }
  int GetTypeIndex() const override { return 0; }
};

TEST_F(DrawOperationsTest, MaterialStateAndCopy) {
  Material_c& copy = *new Material_c();
  copy.AddRef();
  EXPECT_FALSE(copy.GetRenderState().transparent);
  // An alpha of 0.5 makes the material transparent, but the blend modes set below take precedence
  // once alphaBlend is on.
  copy.SetDiffuseColour(1, 1, 1, 0.5f);
  EXPECT_TRUE(copy.GetRenderState().transparent);
  copy.GetRenderState().alphaBlend = true;
  copy.SetBlendModes(1, 0, 1, 0);
  EXPECT_FALSE(copy.GetRenderState().transparent);
  // Writing to the render state directly does not recompute the transparent flag as the setters
  // do, so UpdateTransparency has to follow.
  copy.GetRenderState().colourMask = 7;
  copy.UpdateTransparency();
  EXPECT_TRUE(copy.GetRenderState().transparent);

  FakeTexture texture;
  material->SetTexture(2, &texture);
  material->GetRenderState().keyFrames = {{{1, 0, 0.5f, 0}}};
  // The mask has one bit per texture slot: slot 2 gives 1 << 2 = 4.
  EXPECT_EQ(material->GetRenderState().textureMask, 4u);
  copy.CopyFrom(*material);
  EXPECT_EQ(copy.GetTexture(2), &texture);
  EXPECT_EQ(copy.GetRenderState().textureMask, 4u);
  EXPECT_EQ(copy.GetShaderProgram(1), programs[1]);
  EXPECT_EQ(copy.GetRenderState().keyFrames.size(), 1u);
  // One reference each for the texture itself, the material and the copy, so CopyFrom shares the
  // texture and counts it.
  EXPECT_EQ(texture.GetRefCount(), 3);

  // One key frame is used as it is (no cycle over zero frames).
  recorder->Draw(item);
  const auto* vertex = static_cast<const float*>(recorder->GetVertexConstants(5).data);
  ASSERT_NE(vertex, nullptr);
  // The key frame's third value, 0.5, is read back at float 6, so the frame begins at float 4 of
  // these constants.
  EXPECT_EQ(vertex[6], 0.5f);
  // The texture dies with this test while the material lives until TearDown, so the commands, the
  // material and the copy all let go of it here.
  recorder->ResetCommands();
  material->SetTexture(2, nullptr);
  copy.Release();
  EXPECT_EQ(texture.GetRefCount(), 1);
}

}  // namespace
}  // namespace qvl
