/*
 * Records commands without a device and compares what lands in the command list with what was
 * asked for, as raw words, as dumped text or as opcodes read back. The fixture owns one recorder
 * and its list; stack-allocated fakes play the resources, and their reference counts show what the
 * list holds. Recording has to be initialised before the first command, which SetUp does. The
 * recorder outlives the resources local to a test body, so tests that bind them finish with
 * ResetCommands to make the list let go.
 */
#include "engine/graphics/RenderInterface.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/D3DRenderInterface.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"

namespace qvl {
namespace {

template <typename Base>
struct Fake : Base {
  // Takes the test's own reference, so that releasing what the commands took ends at 1 and not at
  // 0 for an object on the stack. The this-> is needed because AddRef comes from a base that
  // depends on the template parameter.
  Fake() { this->AddRef(); }
  int GetTypeIndex() const override { return 0; }
};

// Creation fails and locking gives no memory; recording a bind needs neither, since it stores
// operands and a reference.
struct FakeVertexBuffer : Fake<VertexBuffer_c> {
  bool Create(std::int32_t, std::int32_t, bool) override { return false; }
  void* Lock(std::int32_t, std::int32_t) override { return nullptr; }
  void Unlock() override {}
};

struct FakeIndexBuffer : Fake<IndexBuffer_c> {
  bool Create(std::int32_t, bool, bool) override { return false; }
  void* Lock(std::int32_t, std::int32_t) override { return nullptr; }
  void Unlock() override {}
};

struct FakeProgram : Fake<ShaderProgram_c> {
  ShaderParameter_c* CloneParameter(const ShaderParameter_c& parameter) override {
    return new ShaderParameter_c(parameter);
  }
};

class RenderInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { recorder.InitRecording(); }

  RenderCommandList_c& list() { return *recorder.GetCommandList(); }
  // Copies from the start of the list up to the write position, so opcodes and operands compare as
  // one sequence.
  std::vector<std::int32_t> words() const {
    const RenderCommandList_c& l = *recorder.GetCommandList();
    return {l.GetWords(), l.GetWords() + l.GetWritePosition()};
  }
  // The dump of the list as text.
  std::string dump() {
    String_c out;
    dumpCommandList(list(), out);
    return out.Data();
  }

  RenderInterface_c recorder;
};

// Matches the dump's form of an address: 0x and 16 upper-case hexadecimal digits, padded with
// zeros.
std::string pointer(const void* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(p));
  return text;
}

// A setter compares its values with the cached state and records only a difference. Resources
// appear in the words as indices into the list's reference array, counted from 0 after a reset.
TEST_F(RenderInterfaceTest, FilteredSettersRecordOnlyChanges) {
  FakeProgram program;
  recorder.BindShaderProgram(&program);
  recorder.BindShaderProgram(&program);
  EXPECT_EQ(words(), (std::vector<std::int32_t>{kOpBindShaderProgram, 0}));

  // A new frame clears the cache: the same program records again, after the
  // animation frame and the BeginScene command.
  recorder.BeginScene(true);
  recorder.BindShaderProgram(&program);
  // The last operand is 1, not 0: the second bind takes a new reference slot although the program
  // is the same.
  EXPECT_EQ(words(), (std::vector<std::int32_t>{kOpBindShaderProgram, 0, kOpSetAnimationFrame, 1,
                                                kOpBeginScene, 1, kOpBindShaderProgram, 1}));
  list().Reset();

  FakeVertexBuffer buffer;
  recorder.BindVertexBuffer(0, &buffer, 0);
  recorder.BindVertexBuffer(0, &buffer, 0);
  recorder.BindVertexBuffer(0, &buffer, 16);
  // The operands are stream, offset and reference index. A new offset alone, 16 instead of 0, is
  // enough to record again.
  EXPECT_EQ(words(), (std::vector<std::int32_t>{kOpBindVertexBuffer, 0, 0, 0,
                                                kOpBindVertexBuffer, 0, 16, 1}));
  list().Reset();

  // 0.5001 and 0.5003 both pack to 127.
  recorder.SetBlendFactor(Colour_c(0.5001f, 0.0f, 0.0f, 1.0f));
  // The filter sees the packed colour: 0.5003 * 255 is 127.58, cut to 127 or 0x7F just like
  // 127.53, so nothing is recorded although the floats differ.
  recorder.SetBlendFactor(Colour_c(0.5003f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(words(), (std::vector<std::int32_t>{kOpSetBlendFactor,
                                                static_cast<std::int32_t>(0xFF7F0000u)}));
  list().Reset();

  Fake<Texture_c> texture;
  recorder.BindTexture(3, &texture);
  recorder.BindTexture(3, nullptr);
  EXPECT_EQ(words(), (std::vector<std::int32_t>{kOpBindTexture, 3, 0, kOpBindTexture, 3, 1}));
  ASSERT_EQ(list().GetReferences().Count(), 2);
  EXPECT_EQ(list().GetReferences()[1], nullptr);
  // The texture is destroyed at the end of this body, before the recorder, so the list must drop
  // its references now.
  recorder.ResetCommands();
}

// A stencil mode also changes culling on the device, so the recorder has to move its cached cull
// mode along with it. Otherwise a later SetCullMode would be compared with a stale value and could
// be dropped although the device needs it.
TEST_F(RenderInterfaceTest, StencilModesKeepTheCullCacheOnTheDevicesState) {
  recorder.BeginScene(true);
  recorder.SetStencilMode(kStencilShadowVolume);
  recorder.SetStencilMode(kStencilOff);
  // The replay of mode 0 leaves counter-clockwise culling on.
  EXPECT_EQ(recorder.GetCullMode(), kCullModeCCW);
  recorder.SetStencilMode(kStencilShadowVolume);
  const std::int32_t before = list().GetWritePosition();
  // After the stencil pass the device culls nothing: a cull-None material
  // records nothing, and counter-clockwise culling is recorded again.
  recorder.SetCullMode(kCullModeNone);
  EXPECT_EQ(list().GetWritePosition(), before);
  recorder.SetCullMode(kCullModeCCW);
  EXPECT_EQ(list().GetWritePosition(), before + 2);
}

// Byte blocks live in the list itself. Their sizes round up to whole words, and a block of
// constants also starts at a multiple of four words.
TEST_F(RenderInterfaceTest, AlignedBlocks) {
  // Odd start so that the alignment shows.
  recorder.Clear(kClearColour);
  recorder.PushMarker("Frame");
  // opcode at 2, byte count 8 at 3, the block at 4 and 5.
  ASSERT_EQ(list().GetWritePosition(), 6);
  EXPECT_EQ(list().GetWords()[2], kOpPushMarker);
  // Five characters and the terminator make 6 bytes, rounded up to 8, which is two words.
  EXPECT_EQ(list().GetWords()[3], 8);
  EXPECT_STREQ(reinterpret_cast<const char*>(list().GetWords() + 4), "Frame");

  ConstantBufferLayout_c layout;
  const ConstantBufferEntry_s entry{0, kConstantFloat4, 1, HashedName_c("colour")};
  layout.Init(2, &entry, 1, true);
  // The size of 10 bytes rounds up to 12, or three words. The header takes words 6 to 8, padding
  // fills 9 to 11 and the data lies at 12 to 14, which leaves the write position at 15.
  float* area = static_cast<float*>(recorder.BindVertexConstants(layout, 10));
  // opcode, layout index, 12, then the block at the next multiple of 4: 12.
  EXPECT_EQ(list().GetWords()[6], kOpBindVertexConstants);
  EXPECT_EQ(list().GetWords()[8], 12);
  EXPECT_EQ(reinterpret_cast<std::int32_t*>(area), list().GetWords() + 12);
  EXPECT_EQ(list().GetWritePosition(), 15);
  EXPECT_EQ(recorder.GetVertexConstants(2).data, area);
  EXPECT_EQ(recorder.GetVertexConstants(2).layout, &layout);
}

TEST_F(RenderInterfaceTest, ResetCommandsReleasesEachNamedResourceOnce) {
  Fake<Texture_c> texture;
  Fake<RenderTarget_c> target;
  FakeProgram program;
  recorder.BindTexture(0, &texture);
  recorder.BindTexture(1, &texture);
  recorder.BindRenderTarget(1, &target);
  recorder.BindShaderProgram(&program);
  recorder.CopyRenderTargetToTexture(&texture, &target);
  // The test's own reference, two texture binds and the copy; each command counts separately.
  EXPECT_EQ(texture.GetRefCount(), 4);
  EXPECT_EQ(target.GetRefCount(), 3);
  EXPECT_EQ(program.GetRefCount(), 2);
  recorder.ResetCommands();
  // Only the test's own reference is left. One release too many would show here as 0.
  EXPECT_EQ(texture.GetRefCount(), 1);
  EXPECT_EQ(target.GetRefCount(), 1);
  EXPECT_EQ(program.GetRefCount(), 1);
  EXPECT_EQ(list().GetWritePosition(), 0);
  EXPECT_FALSE(list().HasMore());
}

// Some values are printed differently from how they were passed, and two commands print nothing.
// The dump must still step over the operands of those two to find the next opcode.
TEST_F(RenderInterfaceTest, DumpOfASyntheticFrame) {
  Fake<Texture_c> texture;
  FakeVertexBuffer buffer;
  ConstantBufferLayout_c layout;
  const ConstantBufferEntry_s entry{0, kConstantFloat4, 1, HashedName_c("tint")};
  layout.Init(0, &entry, 1, false);

  recorder.BeginScene(true);
  // Comes out as 0xFF302010, with the red and blue bytes exchanged.
  recorder.SetClearColour(0xFF102030u);
  recorder.Clear(kClearColour | kClearStencil);
  recorder.SetViewport(0, 1280, 0, 720, 0.0f, 1.0f);
  // Comes out as 1, 3, 2, 4, with the middle two values exchanged.
  recorder.SetScissor(1, 2, 3, 4);
  recorder.SetAlphaBlendOps(kBlendOpAdd, kBlendOpMaximum);  // no printed form
  recorder.SetAlphaBlend(true);
  recorder.SetAlphaBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeOne,
                              kBlendModeZero);
  recorder.BindTexture(2, &texture);
  recorder.SetTextureAddressingModes(2, kAddressWrap, kAddressClamp, kAddressClampToEdge);
  recorder.BindVertexBuffer(1, &buffer, 24);
  // A size of 0 takes the layout's own size: one float4, so the dump prints 16.
  void* area = recorder.BindPixelConstants(layout, 0);
  recorder.CopyTexture(&texture, &texture);  // no printed form
  recorder.PushMarker("Scene");
  recorder.DrawIndexedPrimitives(kPrimTypeTriangleList, 0, 4, 6, 6);
  recorder.PopMarker();
  recorder.EndScene(true);

  const std::string expected =
      "SetAnimationFrame(1);\n"
      "BeginScene(true);\n"
      "SetClearColour(0xFF302010);\n"
      "Clear(ClearColour | ClearStencil);\n"
      "SetViewport(0, 1280, 0, 720, 0.000000, 1.000000);\n"
      "SetScissor(1, 3, 2, 4);\n"
      "SetAlphaBlend(true);\n"
      "SetAlphaBlendModes(BlendModeSrcAlpha, BlendModeInvSrcAlpha, BlendModeOne, "
      "BlendModeZero);\n"
      "BindTexture(2, (Texture_c*)" + pointer(&texture) + ");\n"
      "SetTextureAddressingModes(2, AddressWrap, AddressClamp, AddressClampToEdge);\n"
      "BindVertexBuffer(1, (VertexBuffer_c*)" + pointer(&buffer) + ", 24);\n"
      "BindPixelConstants((ConstantBufferLayout_c&)" + pointer(&layout) + ", (void*)" +
      pointer(area) + ", 16);\n"
      "PushMarker(\"Scene\");\n"
      "DrawIndexedPrimitives(PrimTypeTriangleList, 0, 4, 6, 6);\n"
      "PopMarker();\n"
      "EndScene(true);\n";
  EXPECT_EQ(dump(), expected);
  EXPECT_EQ(list().GetReadPosition(), 0);
  // The dump reads; it does not consume.
  EXPECT_EQ(dump(), expected);
  recorder.ResetCommands();
}

// Every call that records a command, each with values its state cache does
// not filter out. The writer refuses a command whose operands differ in
// number from its table entry, so an entry that disagrees with its recording
// call leaves that command out of the list.
TEST_F(RenderInterfaceTest, EveryRecordingCallAgreesWithItsTableEntry) {
  Fake<Texture_c> texture;
  Fake<RenderTarget_c> target;
  Fake<DepthStencilSurface_c> surface;
  FakeVertexBuffer buffer;
  FakeIndexBuffer indices;
  FakeProgram program;
  ConstantBufferLayout_c layout;
  const ConstantBufferEntry_s entry{0, kConstantFloat4, 1, HashedName_c("tint")};
  layout.Init(0, &entry, 1, false);

  recorder.BeginScene(true);
  recorder.SetClearColour(0xFF102030u);
  recorder.SetClearDepth(0.5f);
  recorder.SetClearStencil(1);
  recorder.Clear(kClearColour);
  recorder.SetViewport(0, 1280, 0, 720, 0.0f, 1.0f);
  recorder.SetScissor(1, 2, 3, 4);
  recorder.BindRenderTarget(0, &target);
  recorder.BindDepthStencil(&surface);
  recorder.BindShaderProgram(&program);
  recorder.BindVertexBuffer(1, &buffer, 24);
  recorder.BindIndexBuffer(&indices);
  recorder.BindVertexConstants(layout, 0);
  recorder.BindPixelConstants(layout, 0);
  // Has to come before SetStencilMode: the shadow volume mode leaves the cached cull mode at None,
  // and this call would then be filtered out.
  recorder.SetCullMode(kCullModeNone);
  recorder.SetZEnable(false);
  recorder.SetZWrites(false);
  recorder.SetZCompareMode(kCompareModeGreater);
  recorder.SetAlphaBlend(true);
  recorder.SetAlphaBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeOne,
                              kBlendModeZero);
  recorder.SetAlphaBlendOps(kBlendOpAdd, kBlendOpMaximum);
  recorder.SetBlendFactor(Colour_c(0.5f, 0.5f, 0.5f, 0.5f));
  recorder.SetFillMode(kFillModeWireframe);
  recorder.SetColourMask(7);
  recorder.SetStencilMode(kStencilShadowVolume);
  recorder.SetScissorEnable(true);
  recorder.BindTexture(2, &texture);
  recorder.SetTextureAddressingModes(2, kAddressWrap, kAddressClamp, kAddressClampToEdge);
  recorder.SetTextureFilteringModes(2, kFilterNone, kFilterNone, kFilterPoint);
  recorder.SetTextureLodBias(2, 33);  // the cache starts at 32
  recorder.DrawPrimitives(kPrimTypeTriangleList, 3);
  recorder.DrawIndexedPrimitives(kPrimTypeTriangleList, 0, 4, 6, 6);
  recorder.CopyTexture(&texture, &texture);
  recorder.CopyRenderTargetToTexture(&texture, &target);
  recorder.PushMarker("Scene");
  recorder.PopMarker();
  recorder.EndScene(true);

  // Each read must use up a whole command, blocks included, because the next opcode is taken from
  // where it stopped.
  std::vector<std::int32_t> opcodes;
  while (list().GetReadPosition() < list().GetWritePosition()) {
    opcodes.push_back(readRenderCommand(list()).opcode);
  }
  EXPECT_EQ(opcodes, (std::vector<std::int32_t>{
                         kOpSetAnimationFrame, kOpBeginScene, kOpSetClearColour,
                         kOpSetClearDepth, kOpSetClearStencil, kOpClear, kOpSetViewport,
                         kOpSetScissor, kOpBindRenderTarget, kOpBindDepthStencil,
                         kOpBindShaderProgram, kOpBindVertexBuffer, kOpBindIndexBuffer,
                         kOpBindVertexConstants, kOpBindPixelConstants,
                         kOpSetCullMode, kOpSetZEnable, kOpSetZWrites, kOpSetZCompareMode,
                         kOpSetAlphaBlend, kOpSetAlphaBlendModes, kOpSetAlphaBlendOps,
                         kOpSetBlendFactor, kOpSetFillMode, kOpSetColourMask,
                         kOpSetStencilMode, kOpSetScissorEnable, kOpBindTexture,
                         kOpSetTextureAddressingModes, kOpSetTextureFilteringModes,
                         kOpSetTextureLodBias, kOpDrawPrimitives, kOpDrawIndexedPrimitives,
                         kOpCopyTexture, kOpCopyRenderTargetToTexture, kOpPushMarker,
                         kOpPopMarker, kOpEndScene}));
  recorder.ResetCommands();
}

// The list keeps a reserve at its end that ordinary commands may not use, so a frame that
// overflows can still be closed with EndScene.
TEST_F(RenderInterfaceTest, AFullListDropsCommandsButStillEndsTheFrame) {
  FakeVertexBuffer buffer;
  ConstantBufferLayout_c layout;
  const ConstantBufferEntry_s entry{0, kConstantFloat4x4, 1, HashedName_c("world")};
  layout.Init(1, &entry, 1, true);

  recorder.BeginScene(true);
  const std::int32_t capacity = list().GetCapacity();
  // A draw takes three words: opcode, type and count. The loop therefore runs while position + 3
  // still fits below the reserve. A dropped draw does not move the position, so a looser condition
  // would never end.
  while (list().GetWritePosition() + 2 < capacity - RenderCommandList_c::kClosingReserve) {
    recorder.DrawPrimitives(kPrimTypeTriangleList, 3);
  }
  const std::int32_t full = list().GetWritePosition();
  recorder.DrawPrimitives(kPrimTypeTriangleList, 3);
  recorder.BindVertexBuffer(0, &buffer, 0);
  EXPECT_EQ(list().GetWritePosition(), full);
  EXPECT_EQ(list().GetDroppedCommands(), 2);
  EXPECT_EQ(buffer.GetRefCount(), 1);  // a dropped command takes no reference

  // A block that does not fit is scratch memory the caller may fill.
  float* area = static_cast<float*>(recorder.BindVertexConstants(layout, 64 * 1024));
  ASSERT_NE(area, nullptr);
  // 16 * 1024 floats of 4 bytes fill exactly the 64 * 1024 bytes requested.
  for (int i = 0; i < 16 * 1024; ++i) area[i] = 1.0f;
  EXPECT_EQ(list().GetWritePosition(), full);
  // Scratch memory is not remembered as the current block, since no command in the list carries
  // it.
  EXPECT_EQ(recorder.GetVertexConstants(1).data, nullptr);

  recorder.EndScene(true);
  // The opcode and its one operand are written into the reserve.
  EXPECT_EQ(list().GetWritePosition(), full + 2);
  EXPECT_EQ(list().GetWords()[full], kOpEndScene);
  recorder.ResetCommands();
  EXPECT_EQ(list().GetDroppedCommands(), 0);
}

// Both 0 and -0.5 are exact in binary floating point, so the comparisons need no tolerance.
TEST(D3DRenderInterfaceTest, HalfPixelOffset) {
  EXPECT_EQ(RenderInterface_c().GetHalfPixelOffset(), 0.0f);
  // The device's graphics system makes its recorders with the device's
  // offset: -0.5 on the null device, 0 on OpenGL.
  EXPECT_EQ(D3DRenderInterface_c(-0.5f).GetHalfPixelOffset(), -0.5f);
  EXPECT_EQ(D3DRenderInterface_c(0.0f).GetHalfPixelOffset(), 0.0f);
}

}  // namespace
}  // namespace qvl
