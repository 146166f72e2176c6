/*
 * Checks how a program joins the parameters of a vertex and a pixel shader, which byte offsets the
 * loose constants get, how a global layout takes constants over, and when one parameter may write
 * its value. The fixture creates two bare shaders and an empty program without a graphics system.
 * Its tests fill the shaders first, call Link next, and then look up parameters or layouts. The
 * last test stands outside the fixture because it writes through a recorder, which it gets from a
 * graphics system over a null device.
 */
#include "engine/graphics/ShaderProgram.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

struct TestVertexShader : VertexShader_c {
  int GetTypeIndex() const override { return 0; }
};
struct TestPixelShader : PixelShader_c {
  int GetTypeIndex() const override { return 0; }
};

// A float parameter: columns, first register, registers used.
ShaderParameter_c* parameter(const char* name, std::int32_t columns, std::int32_t reg,
                             std::int32_t registers, bool vertex) {
  auto* p = new ShaderParameter_c();
  p->name = HashedName_c(name);
  p->componentCount = columns;
  // Both counts are in floats, and a register holds four: register 7 gives offset 28, and four
  // registers give 16 floats.
  p->registerOffset = reg * 4;
  p->floatCount = registers * 4;
  p->isVertex = vertex;
  return p;
}

class ShaderProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vs = new TestVertexShader();
    vs->AddRef();
    ps = new TestPixelShader();
    ps->AddRef();
    program = new D3DShaderProgram_c(0, 0);
    program->AddRef();
  }
  void TearDown() override {
    program->Release();
    vs->Release();
    ps->Release();
    // The mode is static and outlasts a test. LooseOffsetsByMode leaves the vertex stage at 0, its
    // last case, so it is put back here for the next test.
    ShaderProgram_c::SetConstantBufferMode(true, 1);
    ShaderProgram_c::SetConstantBufferMode(false, 0);
  }

  TestVertexShader* vs = nullptr;
  TestPixelShader* ps = nullptr;
  D3DShaderProgram_c* program = nullptr;
};

TEST_F(ShaderProgramTest, AConstantOfBothStagesIsKeptOnceAsThePixelCopy) {
  vs->AddParameter(parameter("tint", 4, 3, 1, true));
  ps->AddParameter(parameter("tint", 4, 7, 1, false));
  ASSERT_TRUE(program->Link(vs, ps));
  ASSERT_EQ(program->GetParameters().Count(), 1);
  EXPECT_FALSE(program->FindParameterByName("tint")->isVertex);
  // 28 is the pixel shader's register 7 times 4; the vertex copy in register 3 would give 12.
  EXPECT_EQ(program->FindParameterByName("tint")->registerOffset, 28);
  // The fixture holds one reference from SetUp, so a count of 2 means that Link took another.
  EXPECT_EQ(vs->GetRefCount(), 2);
}

TEST_F(ShaderProgramTest, LooseOffsetsByMode) {
  struct Case {
    std::int32_t mode;
    std::int32_t first, second;
  };
  // Registers 10 and 12 leave 11 unused. Mode 1 keeps that gap, so b lands at (12 - 10) * 16 = 32
  // bytes; mode 0 packs the constants and b follows at 16. In both modes a starts at 0, because
  // offsets count from the first register in use.
  for (const Case& c : {Case{1, 0, 32}, Case{0, 0, 16}}) {
    ShaderProgram_c::SetConstantBufferMode(true, c.mode);
    // A new shader for each case keeps the earlier parameters out, while the program itself is
    // linked again.
    TestVertexShader* shader = new TestVertexShader();
    shader->AddRef();
    shader->AddParameter(parameter("a", 4, 10, 1, true));
    shader->AddParameter(parameter("b", 4, 12, 1, true));
    ASSERT_TRUE(program->Link(shader, ps));
    EXPECT_EQ(program->FindParameterByName("a")->byteOffset, c.first) << "mode " << c.mode;
    EXPECT_EQ(program->FindParameterByName("b")->byteOffset, c.second) << "mode " << c.mode;
    shader->Release();
  }
}

TEST_F(ShaderProgramTest, AFloat4x4IsFourFloat4ElementsAndShapelessOnesAreLeftOut) {
  vs->AddParameter(parameter("world", 4, 8, 4, true));
  // Zero columns match no element type, so this one gets no entry and adds nothing to the 64 bytes
  // of world.
  vs->AddParameter(parameter("odd", 0, 20, 1, true));
  ASSERT_TRUE(program->Link(vs, ps));
  const ConstantBufferLayout_c& loose = program->GetVertexLayouts()[0];
  ASSERT_EQ(loose.GetEntries().Count(), 1);
  EXPECT_EQ(loose.GetEntries()[0].elementType, kConstantFloat4);
  EXPECT_EQ(loose.GetEntries()[0].elementCount, 4);
  EXPECT_EQ(loose.GetSize(), 64);
}

TEST_F(ShaderProgramTest, BindingAGlobalLayoutMovesItsConstants) {
  vs->AddParameter(parameter("viewProjection", 4, 16, 4, true));
  vs->AddParameter(parameter("fogPlane", 4, 24, 1, true));
  ps->AddParameter(parameter("colour", 4, 0, 1, false));
  ASSERT_TRUE(program->Link(vs, ps));
  ConstantBufferLayout_c view;
  // The entry's offset counts floats as well: register 16 times 4 is 64, which is how the entry
  // meets the parameter.
  const ConstantBufferEntry_s entry{64, kConstantFloat4x4, 1, HashedName_c("viewProjection")};
  view.Init(0, &entry, 1, true);
  EXPECT_TRUE(program->SetConstantBufferLayout(view));
  // The constant has already moved, so a second call with the same layout changes nothing and
  // returns false.
  EXPECT_FALSE(program->SetConstantBufferLayout(view));
  EXPECT_EQ(program->FindParameterByName("viewProjection")->bufferIndex, 0);
  // The loose buffer now holds only the fog plane.
  const ConstantBufferLayout_c& loose = program->GetVertexLayouts()[0];
  ASSERT_EQ(loose.GetEntries().Count(), 1);
  EXPECT_EQ(loose.GetEntries()[0].name.Hash(), HashedName_c("fogPlane").Hash());
  // The loose buffer keeps place 0 in the list, so the view layout comes after it, although its
  // own buffer index is 0.
  EXPECT_EQ(program->GetVertexLayouts()[1].GetHash(), view.GetHash());

  ConstantBufferLayout_c unrelated;
  const ConstantBufferEntry_s other{0, kConstantFloat4, 1, HashedName_c("nothing")};
  unrelated.Init(3, &other, 1, true);
  EXPECT_FALSE(program->SetConstantBufferLayout(unrelated));
}

TEST(ShaderParameterTest, SetWritesOnlyIntoABlockOfTheCurrentList) {
  // The inner scope destroys the graphics system before the configuration is shut down and
  // deleted.
  ConfigSystem_c* config = ConfigSystem_c::Create();
  {
    std::unique_ptr<D3DGraphicsSystem_c> graphics(
        D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
    std::unique_ptr<ShaderParameter_c> tint(parameter("tint", 4, 5, 1, false));
    tint->bufferIndex = 1;
    tint->byteOffset = 16;
    const float value[4] = {1, 2, 3, 4};
    tint->Set(value);  // no block reserved: nothing happens
    ConstantBufferLayout_c layout;
    const ConstantBufferEntry_s entries[2] = {{16, kConstantFloat4, 1, HashedName_c("a")},
                                              {20, kConstantFloat4, 1, HashedName_c("tint")}};
    layout.Init(1, entries, 2, false);
    // Two float4 entries make a block of 32 bytes. Byte offset 16 is float 4, so tint fills
    // area[4] to area[7].
    float* area = static_cast<float*>(recorder->BindPixelConstants(layout, 0));
    tint->Set(value);
    EXPECT_EQ(area[4], 1.0f);
    EXPECT_EQ(area[7], 4.0f);
    tint->byteOffset = 24;  // would end past the block
    // A float4 at byte 24 would end at 40. Float 6 is the first it would touch, so clearing it
    // makes a partial write show.
    area[6] = 0.0f;
    tint->Set(value);
    EXPECT_EQ(area[6], 0.0f);
    recorder->ResetCommands();
  }
  config->Shutdown();
  delete config;
}

}  // namespace
}  // namespace qvl
