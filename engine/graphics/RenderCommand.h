// One render command and the table of every opcode's operands. The recorder
// writes, and the replay and the dump read, each command through this one
// table, so the three cannot disagree on a command's words.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/components/Resource.h"
#include "engine/graphics/RenderCommandList.h"

namespace qvl {

class ConstantBufferLayout_c;

// How an operand is stored in the list.
enum class RenderOperandKind_e : std::uint8_t {
  Word,            // a 32-bit integer
  Float,           // a float, bit for bit
  Resource,        // a resource's reference; the recorder never writes null
  ResourceOrNull,  // a resource's reference that may be null
  Layout,          // a constant-buffer layout's index in the side table
  Callback,        // a callback's index in the side table
  Block,           // an aligned block of as many bytes as the operand before it
};

constexpr int kRenderCommandMaxOperands = 6;

struct RenderCommandShape_s {
  const char* name;  // the call the command was recorded from
  std::int32_t operandCount;
  RenderOperandKind_e operands[kRenderCommandMaxOperands];
  // May use the room the list keeps for the commands that close a frame.
  bool closing;
};

// The shape of an opcode; an opcode outside the table (16, 17 and those past
// the end) has no operands.
const RenderCommandShape_s& renderCommandShape(std::int32_t opcode);

// One operand, given to the recorder or read back: its word (a float's bits;
// the byte count before a block), or what its kind stores.
struct RenderOperand_s {
  RenderOperand_s() = default;
  RenderOperand_s(std::int32_t value) : word(value) {}
  RenderOperand_s(float value);
  RenderOperand_s(Resource_c* value) : resource(value) {}
  RenderOperand_s(const ConstantBufferLayout_c* value) : layout(value) {}
  RenderOperand_s(RenderCallback_t value) : callback(value) {}

  std::int32_t word = 0;
  union {
    Resource_c* resource = nullptr;
    const ConstantBufferLayout_c* layout;
    RenderCallback_t callback;
    const void* block;
  };
};

// A command as read from a list.
struct RenderCommand_s {
  std::int32_t opcode = 0;
  RenderOperand_s operands[kRenderCommandMaxOperands];

  std::int32_t Int(int index) const { return operands[index].word; }
  std::uint32_t U32(int index) const { return static_cast<std::uint32_t>(operands[index].word); }
  bool Flag(int index) const { return operands[index].word != 0; }
  float Float(int index) const;
  template <typename T>
  T* As(int index) const {
    return static_cast<T*>(operands[index].resource);
  }
  const ConstantBufferLayout_c* Layout(int index) const { return operands[index].layout; }
  RenderCallback_t Callback(int index) const { return operands[index].callback; }
  const void* Block(int index) const { return operands[index].block; }
};

// Reads the command at the list's read position: its opcode and the operands
// its shape names.
RenderCommand_s readRenderCommand(RenderCommandList_c& list);

// The number of operands a writer gives for the opcode: its shape's operands
// without the block.
std::int32_t renderCommandGivenOperands(std::int32_t opcode);

// Appends the command when it fits in the list and answers whether it did.
// The operands are given in the shape's order without the block; a command
// with a block has it reserved after them, sized by the last operand given,
// and gets it in *block (left as it is when the command is not written).
// A count that differs from the shape's is refused: nothing is written, the
// refusal is logged and the answer is false, so that a table entry and the
// call recording it cannot disagree unnoticed.
bool writeRenderCommand(RenderCommandList_c& list, std::int32_t opcode,
                        const RenderOperand_s* operands, std::int32_t count,
                        void** block = nullptr);
inline bool writeRenderCommand(RenderCommandList_c& list, std::int32_t opcode,
                               std::initializer_list<RenderOperand_s> operands,
                               void** block = nullptr) {
  return writeRenderCommand(list, opcode, operands.begin(),
                            static_cast<std::int32_t>(operands.size()), block);
}

}  // namespace qvl
