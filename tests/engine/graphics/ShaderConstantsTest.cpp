/*
 * Checks that named shader constants are created once per name and program, and that their values
 * reach the right place in a program's pixel constant block. The fixture links two programs with
 * the same three parameters, so a mix-up between programs would show. A test sets values, reserves
 * the block in the recorder, marks the constants dirty and calls Apply, which writes into the
 * reserved memory.
 */
#include "engine/graphics/ShaderConstants.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

// A vertex shader without parameters, just enough to link a program. These tests do not look
// shaders up by type, so a fixed index will do.
struct TestVertexShader : VertexShader_c {
  int GetTypeIndex() const override { return 0; }
};
struct TestPixelShader : PixelShader_c {
  int GetTypeIndex() const override { return 0; }
};

// A pixel-stage float parameter at a register.
ShaderParameter_c* pixelParameter(const char* name, std::int32_t reg, std::int32_t registers) {
  auto* p = new ShaderParameter_c();
  p->name = HashedName_c(name);
  p->componentCount = 4;
  // Offsets and counts are in floats, four to a register: a parameter at register 4 that spans 4
  // registers gets offset 16 and count 16.
  p->registerOffset = reg * 4;
  p->floatCount = registers * 4;
  return p;
}

class ShaderConstantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    recorder = GraphicsSystem_c::GetRenderInterface();
    for (int i = 0; i < 2; ++i) {
      auto* vs = new TestVertexShader();
      // The local reference keeps the shader alive across Link and is dropped afterwards, which
      // leaves the program as its holder.
      vs->AddRef();
      auto* ps = new TestPixelShader();
      ps->AddRef();
      // The parameters lie back to back in registers 2, 3 and 4 to 7. In the loose block they
      // therefore start at floats 0, 4 and 8.
      ps->AddParameter(pixelParameter("tint", 2, 1));
      ps->AddParameter(pixelParameter("glow", 3, 1));
      ps->AddParameter(pixelParameter("matrix", 4, 4));
      programs[i] = static_cast<D3DShaderProgram_c*>(graphics->CreateShaderProgram(i ? "b" : "a"));
      programs[i]->Link(vs, ps);
      vs->Release();
      ps->Release();
    }
  }
  void TearDown() override {
    // The recorder belongs to the graphics system, so its commands are reset while that system
    // still exists.
    recorder->ResetCommands();
    for (D3DShaderProgram_c* program : programs) program->Release();
    graphics.reset();
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
  }
  // The loose pixel block of the program, reserved in the current list.
  float* Reserve(D3DShaderProgram_c* program) {
    return static_cast<float*>(recorder->BindPixelConstants(program->GetPixelLayouts()[0], 0));
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  RenderInterface_c* recorder = nullptr;
  D3DShaderProgram_c* programs[2] = {};
};

TEST_F(ShaderConstantsTest, OneConstantPerNameAndProgram) {
  ShaderConstants_c constants;
  ShaderConstant_c* a = constants.GetVectorConstant("tint", programs[0]);
  EXPECT_EQ(constants.GetVectorConstant("tint", programs[0]), a);
  ShaderConstant_c* b = constants.GetVectorConstant("tint", programs[1]);
  EXPECT_NE(a, b);
  ShaderConstant_c* f = constants.GetFloatConstant("glow", programs[0]);
  // Every constant takes four floats.
  EXPECT_EQ(b->GetOffset(), 4);
  EXPECT_EQ(f->GetOffset(), 8);
  // Three distinct constants at four floats each; the repeated request for "tint" took no new
  // space.
  EXPECT_EQ(constants.GetValueCount(), 12);
  EXPECT_EQ(f->GetKind(), ShaderConstant_c::kFloat);
  // An unknown name still yields a constant, so callers can set it without a check. Its null
  // parameter marks that it has nowhere to go.
  EXPECT_EQ(constants.GetVectorConstant("absent", programs[0])->GetParameter(), nullptr);
}

TEST_F(ShaderConstantsTest, ApplyWritesTheProgramsConstantsWhenDirty) {
  ShaderConstants_c constants;
  constants.GetVectorConstant("tint", programs[0])->SetVector(1, 2, 3, 4);
  constants.GetFloatConstant("glow", programs[0])->SetFloat(5);
  // The same name with other values on the second program: none of these may appear in the first
  // program's block.
  constants.GetVectorConstant("tint", programs[1])->SetVector(6, 7, 8, 9);
  constants.GetVectorConstant("matrix", programs[0])->SetVector(10, 11, 12, 13);
  constants.GetVectorConstant("absent", programs[0])->SetVector(14, 15, 16, 17);
  float* block = Reserve(programs[0]);
  // A marker inside the matrix. If Apply wrote the vector there, this float would become 11.
  block[9] = -1.0f;
  constants.Apply(programs[0]);  // not dirty: nothing
  EXPECT_EQ(block[0], 0.0f);
  constants.SetDirty();
  constants.Apply(programs[0]);
  // The loose block starts at register 2: tint, then glow, then the matrix.
  EXPECT_EQ(block[0], 1.0f);
  EXPECT_EQ(block[3], 4.0f);
  EXPECT_EQ(block[4], 5.0f);
  // The four-register matrix is not written from four floats.
  EXPECT_EQ(block[8], 0.0f);
  EXPECT_EQ(block[9], -1.0f);
  // Apply leaves the flag set, so the constants of another program can still be written after this
  // one.
  EXPECT_TRUE(constants.IsDirty());
}

}  // namespace
}  // namespace qvl
