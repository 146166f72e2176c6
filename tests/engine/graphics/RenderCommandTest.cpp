/*
 * Checks that the writer, the reader, the replay and the dump agree on how many words each render
 * command takes. Operands are generated from the shape table, so a test can walk the opcodes
 * without spelling out their layouts. Commands go into one shared list and are read back from a
 * noted position, or replayed and dumped as a whole. Fake resources stand behind the pointers,
 * since the tests compare addresses and need no device.
 */
#include "engine/graphics/RenderCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/DepthStencilSurface.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderCommandDump.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {
namespace {

using Kind = RenderOperandKind_e;

// The fixture holds these fakes by value, so nothing may delete them. Each takes a reference on
// itself that is never given back, which keeps balanced AddRef and Release calls from bringing the
// count to zero.
template <typename Base>
struct Fake : Base {
  Fake() { this->AddRef(); }
  int GetTypeIndex() const override { return 0; }
};
struct FakeProgram : Fake<ShaderProgram_c> {
  ShaderParameter_c* CloneParameter(const ShaderParameter_c& parameter) override {
    return new ShaderParameter_c(parameter);
  }
};
struct FakeDeclaration : Fake<VertexDeclaration_c> {
  bool Commit() override { return true; }
};
// The buffers have no storage: creating fails and locking gives null. That is enough here, as a
// command carries just the pointer.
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

// The callback operand is a plain function without arguments, so its calls are counted in a
// global. A test has to set it to 0 before it counts.
int callbackCalls = 0;
void countCall() { ++callbackCalls; }

// Writes one command of every opcode, each operand given a value of its own,
// and reads them back.
class RenderCommandTest : public ::testing::Test {
 protected:
  // Room for "mark", its terminator and padding. The word in front of a block must hold this same
  // number.
  static constexpr std::int32_t kBlockBytes = 8;

  // The list is declared before the resources and so is destroyed after them. Emptying it here
  // happens while the resources its commands point to still exist.
  void TearDown() override { list.Reset(); }

  // The resource of the type the replay reads for the opcode's operand.
  Resource_c* resourceFor(std::int32_t opcode, int index) {
    switch (opcode) {
      case kOpBindRenderTarget: return &target;
      case kOpBindDepthStencil: return &surface;
      case kOpBindShaderProgram: return &program;
      case kOpBindVertexDeclaration: return &declaration;
      case kOpBindVertexBuffer: return &vertices;
      case kOpBindIndexBuffer: return &indices;
      // This opcode takes two different resources: operand 0 is the texture and the other is the
      // render target. The cast gives both branches of the conditional a common type.
      case kOpCopyRenderTargetToTexture: return index == 0 ? static_cast<Resource_c*>(&texture)
                                                           : &target;
      default: return &texture;
    }
  }

  // The operands of the opcode in its shape's order, without the block.
  std::vector<RenderOperand_s> operandsFor(std::int32_t opcode) {
    const RenderCommandShape_s& shape = renderCommandShape(opcode);
    std::vector<RenderOperand_s> operands;
    for (int i = 0; i < shape.operandCount; ++i) {
      // A word directly before a block is the block's size in bytes, not a free value.
      const bool beforeBlock = i + 1 < shape.operandCount && shape.operands[i + 1] == Kind::Block;
      switch (shape.operands[i]) {
        case Kind::Word:
          // Other words differ by opcode and position, so swapped operands show: operand 1 of
          // opcode 12 is 121.
          operands.emplace_back(beforeBlock ? kBlockBytes : opcode * 10 + i);
          break;
        case Kind::Float:
          // Quarters are exact in binary, and the read-back compares bit patterns.
          operands.emplace_back(static_cast<float>(opcode) + 0.25f * static_cast<float>(i));
          break;
        case Kind::Resource:
        case Kind::ResourceOrNull:
          operands.emplace_back(resourceFor(opcode, i));
          break;
        case Kind::Layout:
          operands.emplace_back(static_cast<const ConstantBufferLayout_c*>(&layout));
          break;
        case Kind::Callback:
          operands.emplace_back(&countCall);
          break;
        // A block is not passed in; the writer reserves it and hands back its address. The vector
        // is therefore one shorter than the shape for such an opcode.
        case Kind::Block:
          break;
      }
    }
    return operands;
  }

  // Writes the opcode's command with operandsFor's values; a block is filled
  // with the opcode's name, ended by its terminator.
  void write(std::int32_t opcode) {
    const std::vector<RenderOperand_s> operands = operandsFor(opcode);
    void* block = nullptr;
    const bool written = writeRenderCommand(list, opcode, operands.data(),
                                            static_cast<std::int32_t>(operands.size()), &block);
    ASSERT_TRUE(written) << opcode;
    // Stays null for an opcode without a block. Zeroing the 8 bytes before copying 4 supplies the
    // terminator.
    if (block) {
      std::memset(block, 0, kBlockBytes);
      std::memcpy(block, "mark", 4);
    }
  }

  RenderCommandList_c list;
  Fake<Texture_c> texture;
  Fake<RenderTarget_c> target;
  Fake<DepthStencilSurface_c> surface;
  FakeProgram program;
  FakeDeclaration declaration;
  FakeVertexBuffer vertices;
  FakeIndexBuffer indices;
  ConstantBufferLayout_c layout;
};

TEST_F(RenderCommandTest, EveryOpcodeReadsBackTheOperandsItWasWrittenWith) {
  // 44 and 99 stand for opcodes past the table: they carry no operands.
  for (std::int32_t opcode = 0; opcode <= 44; ++opcode) {
    SCOPED_TRACE(opcode);
    // The list keeps growing through the loop, so each command is read from where its own writing
    // began.
    const std::int32_t start = list.GetWritePosition();
    write(opcode == 44 ? 99 : opcode);
    list.SetReadPosition(start);
    const RenderCommand_s command = readRenderCommand(list);
    EXPECT_EQ(command.opcode, opcode == 44 ? 99 : opcode);
    // The reader must stop exactly where the writer did; a word too many or too few would throw
    // off the next command.
    EXPECT_EQ(list.GetReadPosition(), list.GetWritePosition());
    const RenderCommandShape_s& shape = renderCommandShape(command.opcode);
    const std::vector<RenderOperand_s> given = operandsFor(command.opcode);
    for (int i = 0; i < shape.operandCount; ++i) {
      switch (shape.operands[i]) {
        case Kind::Word:
        case Kind::Float:
          // A float is compared through its word, so the bits have to match and no tolerance
          // applies.
          EXPECT_EQ(command.Int(i), given[i].word) << i;
          break;
        case Kind::Resource:
        case Kind::ResourceOrNull:
          EXPECT_EQ(command.As<Resource_c>(i), given[i].resource) << i;
          break;
        case Kind::Layout:
          EXPECT_EQ(command.Layout(i), &layout);
          break;
        case Kind::Callback:
          EXPECT_EQ(command.Callback(i), &countCall);
          break;
        case Kind::Block:
          // At a block's index the command holds the size as its integer and the address beside
          // it. The given operands have no entry for the block, so they are not consulted here.
          EXPECT_EQ(command.Int(i), kBlockBytes);
          EXPECT_STREQ(static_cast<const char*>(command.Block(i)), "mark");
          break;
      }
    }
  }
}

TEST_F(RenderCommandTest, AnOperandCountOtherThanTheTablesIsRefused) {
  for (std::int32_t opcode = 0; opcode <= kOpEndOfList; ++opcode) {
    SCOPED_TRACE(opcode);
    std::vector<RenderOperand_s> operands = operandsFor(opcode);
    ASSERT_EQ(static_cast<std::int32_t>(operands.size()), renderCommandGivenOperands(opcode));
    // One operand too many for the opcode, so count is the right number plus one.
    operands.emplace_back(kBlockBytes);
    void* block = nullptr;
    const auto count = static_cast<std::int32_t>(operands.size());
    EXPECT_FALSE(writeRenderCommand(list, opcode, operands.data(), count, &block));
    if (count > 1) {
      // count - 2 is one operand too few. An opcode that takes none has no shorter list to try,
      // hence the test on count.
      EXPECT_FALSE(writeRenderCommand(list, opcode, operands.data(), count - 2, &block));
    }
    EXPECT_EQ(block, nullptr);
    // A refused command must leave nothing behind, not even its opcode, or a later read would
    // start in the middle of it.
    EXPECT_EQ(list.GetWritePosition(), 0);
  }
}

// A replay target that keeps the markers it is given.
struct MarkerTarget : RenderInterface_c {
  void PushMarker(const char* text) override { markers.emplace_back(text); }
  std::vector<std::string> markers;
};

TEST_F(RenderCommandTest, TheReplayAndTheDumpStepOverEveryCommand) {
  // Every command but the end of the list, then a marker: a command read
  // with the wrong number of words would misread the marker.
  for (std::int32_t opcode = 0; opcode < kOpEndOfList; ++opcode) write(opcode);
  write(99);
  ASSERT_TRUE(list.HasRoom(8));
  // Written by hand as opcode, size and bytes. The literal has four letters, three written zeros
  // and its implicit terminator, which makes the 8 bytes.
  list.Write(kOpPushMarker);
  list.Write(8);
  std::memcpy(list.ReserveBlock(8), "last\0\0\0", 8);

  String_c text;
  dumpCommandList(list, text);
  const std::string dump = text.Data();
  const std::string last = "PushMarker(\"last\");\n";
  ASSERT_GE(dump.size(), last.size());
  // Comparing the tail is enough: the last line comes out right only if the commands before it
  // were stepped over correctly.
  EXPECT_EQ(dump.substr(dump.size() - last.size()), last);

  MarkerTarget target;
  ReplayStats_s stats;
  // Reset after the dump, so the one call expected below is the replay's.
  callbackCalls = 0;
  replayCommandList(list, target, stats);
  // "mark" is the block that write gave to the PushMarker command in the loop. Blocks of other
  // opcodes hold the same text but do not reach PushMarker.
  EXPECT_EQ(target.markers, (std::vector<std::string>{"mark", "last"}));
  EXPECT_EQ(callbackCalls, 1);
  EXPECT_EQ(stats.drawCalls, 2);
}

}  // namespace
}  // namespace qvl
