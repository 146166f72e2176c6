/*
 * Packs render commands into the word list and unpacks them again, both driven by kShapes, which
 * gives the operand kinds of an opcode in stored order. Writing checks the operand count, works
 * out the most words the command can take, asks the list for room once and then appends opcode and
 * operands. Reading takes the opcode and lets its shape pick the matching list call for each
 * operand. A row is thus the storage format: changing it changes both directions together, but
 * code that picks operands by number has to follow.
 */
#include "engine/graphics/RenderCommand.h"

#include <cstring>

#include "engine/graphics/RenderOpcodes.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

using enum RenderOperandKind_e;

// Indexed by opcode; see RenderOpcodes.h for what each operand means.
constexpr RenderCommandShape_s kShapes[] = {
    {"SetClearColour", 4, {Float, Float, Float, Float}, false},
    {"SetClearDepth", 1, {Float}, false},
    {"SetClearStencil", 1, {Word}, false},
    {"Clear", 1, {Word}, false},
    {"BeginScene", 1, {Word}, false},
    {"EndScene", 1, {Word}, true},
    {"SetViewport", 6, {Word, Word, Word, Word, Float, Float}, false},
    {"SetScissor", 4, {Word, Word, Word, Word}, false},
    {"BindRenderTarget", 2, {Word, ResourceOrNull}, false},
    {"BindDepthStencil", 1, {ResourceOrNull}, false},
    {"BindShaderProgram", 1, {Resource}, false},
    {"BindVertexDeclaration", 1, {Resource}, false},
    {"BindVertexBuffer", 3, {Word, Word, Resource}, false},
    {"BindIndexBuffer", 1, {Resource}, false},
    {"BindVertexConstants", 3, {Layout, Word, Block}, false},
    {"BindPixelConstants", 3, {Layout, Word, Block}, false},
    {"Unused16", 0, {}, false},
    {"Unused17", 0, {}, false},
    {"SetCullMode", 1, {Word}, false},
    {"SetZEnable", 1, {Word}, false},
    {"SetZWrites", 1, {Word}, false},
    {"SetZCompareMode", 1, {Word}, false},
    {"SetAlphaBlend", 1, {Word}, false},
    {"SetAlphaBlendModes", 4, {Word, Word, Word, Word}, false},
    {"SetAlphaBlendOps", 2, {Word, Word}, false},
    {"SetBlendFactor", 1, {Word}, false},
    {"SetFillMode", 1, {Word}, false},
    {"SetColourMask", 1, {Word}, false},
    {"SetStencilMode", 1, {Word}, false},
    {"SetScissorEnable", 1, {Word}, false},
    {"BindTexture", 2, {Word, ResourceOrNull}, false},
    {"SetTextureAddressingModes", 4, {Word, Word, Word, Word}, false},
    {"SetTextureFilteringModes", 4, {Word, Word, Word, Word}, false},
    {"SetTextureLodBias", 2, {Word, Word}, false},
    {"SetAnimationFrame", 1, {Word}, false},
    {"DrawPrimitives", 2, {Word, Word}, false},
    {"DrawIndexedPrimitives", 5, {Word, Word, Word, Word, Word}, false},
    {"PushMarker", 2, {Word, Block}, false},
    {"PopMarker", 0, {}, true},
    {"Callback", 1, {Callback}, false},
    {"CopyTexture", 2, {Resource, Resource}, false},
    {"CopyRenderTargetToTexture", 2, {Resource, Resource}, false},
    // A value, three resources and two floats that the replay passes over.
    {"Unnamed42", 6, {Word, Resource, Resource, Resource, Float, Float}, false},
    {"EndOfList", 0, {}, false},
};
// Catches a missing or extra row, but not two rows in the wrong order: only its position ties a
// row to its opcode.
static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == kOpEndOfList + 1,
              "every opcode has a shape");

// Gives an out-of-range opcode a printable name and an operand loop that runs zero times, instead
// of a read past the table.
constexpr RenderCommandShape_s kNoOperands = {"?", 0, {}, false};

}  // namespace

const RenderCommandShape_s& renderCommandShape(std::int32_t opcode) {
  return opcode >= 0 && opcode <= kOpEndOfList ? kShapes[opcode] : kNoOperands;
}

// The list holds integers, so a float travels as its bit pattern: 1.0f becomes 0x3F800000, not 1.
RenderOperand_s::RenderOperand_s(float value) {
  std::memcpy(&word, &value, sizeof(word));
}

float RenderCommand_s::Float(int index) const {
  float value;
  std::memcpy(&value, &operands[index].word, sizeof(value));
  return value;
}

// Each list call moves the read position, so the operands must be taken in table order even when a
// caller wants just one of them.
RenderCommand_s readRenderCommand(RenderCommandList_c& list) {
  RenderCommand_s command;
  command.opcode = list.Read();
  const RenderCommandShape_s& shape = renderCommandShape(command.opcode);
  for (std::int32_t i = 0; i < shape.operandCount; ++i) {
    RenderOperand_s& operand = command.operands[i];
    switch (shape.operands[i]) {
      case Word:
      case Float:
        operand.word = list.Read();
        break;
      case Resource:
      case ResourceOrNull:
        operand.resource = list.ReadReference();
        break;
      case Layout:
        operand.layout = list.ReadLayout();
        break;
      case Callback:
        operand.callback = list.ReadCallback();
        break;
      case Block:
        // A block stores no length of its own; it is the word operand just before it, so a Block
        // cannot come first in a shape.
        operand.word = command.operands[i - 1].word;
        operand.block = list.ReadBlock(operand.word);
        break;
    }
  }
  return command;
}

std::int32_t renderCommandGivenOperands(std::int32_t opcode) {
  const RenderCommandShape_s& shape = renderCommandShape(opcode);
  std::int32_t given = 0;
  for (std::int32_t i = 0; i < shape.operandCount; ++i) {
    if (shape.operands[i] != Block) ++given;
  }
  return given;
}

bool writeRenderCommand(RenderCommandList_c& list, std::int32_t opcode,
                        const RenderOperand_s* operands, std::int32_t count, void** block) {
  const RenderCommandShape_s& shape = renderCommandShape(opcode);
  if (count != renderCommandGivenOperands(opcode)) {
    os::debugLogLine("render commands: %s given %d operands, its table entry has %d; not written",
                     shape.name, count, renderCommandGivenOperands(opcode));
    return false;
  }
  // Counts the worst case before anything is written. Vertex constants of 96 bytes need 1 word for
  // the opcode, 2 for layout and size, 3 for alignment and 24 for the block: 30 in all.
  std::int32_t words = 1;
  std::int32_t blockBytes = -1;
  for (std::int32_t i = 0; i < shape.operandCount; ++i) {
    if (shape.operands[i] != Block) {
      ++words;
    } else {
      // The same index fits the given operands and the shape because the block stands last in the
      // shapes that have one.
      blockBytes = operands[i - 1].word;
      // At most three words of alignment, then the block.
      words += 3 + (blockBytes + 3) / 4;
    }
  }
  // The one test for room. The writes below do not check the end of the buffer, and asking here
  // means a command is never left half written.
  if (!list.HasRoom(words, shape.closing)) return false;
  list.Write(opcode);
  const RenderOperand_s* operand = operands;
  for (std::int32_t i = 0; i < shape.operandCount; ++i, ++operand) {
    switch (shape.operands[i]) {
      case Word:
      case Float:
        list.Write(operand->word);
        break;
      case Resource:
        list.AddReference(operand->resource);
        break;
      case ResourceOrNull:
        list.AddReferenceOrNull(operand->resource);
        break;
      case Layout:
        list.AddLayout(operand->layout);
        break;
      case Callback:
        list.AddCallback(operand->callback);
        break;
      case Block: {
        void* reserved = list.ReserveBlock(blockBytes);
        // The caller fills the block through this pointer into the list's own buffer, so it must
        // do so before the list is reset and the words are used again.
        if (block) *block = reserved;
        break;
      }
    }
  }
  return true;
}

}  // namespace qvl
