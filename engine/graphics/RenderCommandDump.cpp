/*
 * Turns a recorded list into text by reading one command after another with readRenderCommand and
 * formatting its operands by opcode. A command is read whole before the switch looks at it, so one
 * without a printed form still moves the read position past all its operands. Enumerated values go
 * through small name tables that answer "?" for a number they do not hold. The list is not const
 * because reading moves its position, which ends at the start so that the same commands can be
 * read again.
 */
#include "engine/graphics/RenderCommandDump.h"

#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "engine/core/math/Colour.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderOpcodes.h"

namespace qvl {
namespace {

// The count is passed by hand and must equal the length of the array; a larger one would let a
// value read past its end.
const char* Name(const char* const* names, int count, std::int32_t value) {
  return value >= 0 && value < count ? names[value] : "?";
}

// The position in the array is the recorded value: 3 prints as PrimTypeTriangleList, while 6 or -1
// prints as "?".
const char* PrimitiveName(std::int32_t value) {
  static const char* const names[] = {"PrimTypePointList",     "PrimTypeLineList",
                                      "PrimTypeLineStrip",     "PrimTypeTriangleList",
                                      "PrimTypeTriangleStrip", "PrimTypeTriangleFan"};
  return Name(names, 6, value);
}

const char* CullName(std::int32_t value) {
  static const char* const names[] = {"CullModeNone", "CullModeCW", "CullModeCCW"};
  return Name(names, 3, value);
}

// The order carries the meaning here as well: 3 is CompareModeLessEqual, so a name put in the
// middle would shift all those after it.
const char* CompareName(std::int32_t value) {
  static const char* const names[] = {
      "CompareModeNever",   "CompareModeLess",     "CompareModeEqual",
      "CompareModeLessEqual", "CompareModeGreater", "CompareModeNotEqual",
      "CompareModeGreaterEqual", "CompareModeAlways"};
  return Name(names, 8, value);
}

const char* BlendName(std::int32_t value) {
  static const char* const names[] = {
      "BlendModeZero",         "BlendModeOne",         "BlendModeSrcColor",
      "BlendModeInvSrcColor",  "BlendModeSrcAlpha",    "BlendModeInvSrcAlpha",
      "BlendModeSrcAlphaSaturate", "BlendModeDestColor", "BlendModeInvDestColor",
      "BlendModeDestAlpha",    "BlendModeInvDestAlpha"};
  return Name(names, 11, value);
}

const char* FillName(std::int32_t value) {
  static const char* const names[] = {"FillModePoint", "FillModeWireframe", "FillModeSolid"};
  return Name(names, 3, value);
}

const char* AddressName(std::int32_t value) {
  static const char* const names[] = {"AddressWrap", "AddressClamp", "AddressClampToEdge"};
  return Name(names, 3, value);
}

const char* FilterName(std::int32_t value) {
  static const char* const names[] = {"FilterNone", "FilterPoint", "FilterLinear"};
  return Name(names, 3, value);
}

// Any word other than 0 counts as true, the same rule as RenderCommand_s::Flag.
const char* BoolName(std::int32_t value) {
  return value ? "true" : "false";
}

// An integer can be printed with a fixed width and case, whereas the look of %p is left to the C
// library.
std::uintptr_t Address(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

// Joined to the neighbouring string literals at compile time. It prints 16 hexadecimal digits with
// leading zeros, so a null pointer shows as a full row of zeros and addresses line up.
#define QVL_PTR "0x%016" PRIXPTR

void dumpCommandList(RenderCommandList_c& list, String_c& out) {
  while (list.HasMore()) {
    const RenderCommand_s c = readRenderCommand(list);
    // Stops at the end opcode even when the write position lies further on; words after it are not
    // printed.
    if (c.opcode == kOpEndOfList) break;
    const char* name = renderCommandShape(c.opcode).name;
    switch (c.opcode) {
      case kOpSetClearColour:
        // The four floats are packed into one word for printing, so the text shows a single
        // hexadecimal colour and not the recorded values.
        out.AppendFormat("%s(0x%08X);\n", name,
                         Colour_c(c.Float(0), c.Float(1), c.Float(2), c.Float(3)).ToABGR());
        break;
      case kOpSetClearDepth:
        out.AppendFormat("%s(%f);\n", name, static_cast<double>(c.Float(0)));
        break;
      case kOpSetClearStencil:
      case kOpSetAnimationFrame:
        out.AppendFormat("%s(%u);\n", name, c.U32(0));
        break;
      case kOpClear: {
        // The longest text, with all three flags, is 39 characters, so 64 bytes hold it. Flags of
        // 5 give "ClearColour | ClearStencil"; 0 gives empty brackets, and bits above the third
        // are passed over.
        char names[64] = "";
        const char* const flagNames[] = {"ClearColour", "ClearDepth", "ClearStencil"};
        for (int bit = 0; bit < 3; ++bit) {
          if (!(c.U32(0) & (1u << bit))) continue;
          // The separator goes in front of every name but the first. The limit of strncat is the
          // number of characters it may add, not the buffer size, hence the length and the
          // terminator are taken off.
          if (names[0]) std::strncat(names, " | ", sizeof(names) - std::strlen(names) - 1);
          std::strncat(names, flagNames[bit], sizeof(names) - std::strlen(names) - 1);
        }
        out.AppendFormat("%s(%s);\n", name, names);
        break;
      }
      case kOpBeginScene:
      case kOpEndScene:
      case kOpSetZEnable:
      case kOpSetZWrites:
      case kOpSetAlphaBlend:
      case kOpSetScissorEnable:
        out.AppendFormat("%s(%s);\n", name, BoolName(c.Int(0)));
        break;
      case kOpSetViewport:
        out.AppendFormat("%s(%u, %u, %u, %u, %f, %f);\n", name, c.U32(0), c.U32(1), c.U32(2),
                         c.U32(3), static_cast<double>(c.Float(4)),
                         static_cast<double>(c.Float(5)));
        break;
      case kOpSetScissor:
        out.AppendFormat("%s(%d, %d, %d, %d);\n", name, c.Int(0), c.Int(1), c.Int(2), c.Int(3));
        break;
      case kOpBindRenderTarget:
        // The target may be null here, which prints as address zero.
        out.AppendFormat("%s(%u, (RenderTarget_c*)" QVL_PTR ");\n", name, c.U32(0),
                         Address(c.As<Resource_c>(1)));
        break;
      case kOpBindDepthStencil:
        out.AppendFormat("%s((DepthStencilSurface_c*)" QVL_PTR ");\n", name,
                         Address(c.As<Resource_c>(0)));
        break;
      case kOpBindShaderProgram:
        out.AppendFormat("%s((ShaderProgram_c*)" QVL_PTR ");\n", name,
                         Address(c.As<Resource_c>(0)));
        break;
      case kOpBindVertexDeclaration:
        out.AppendFormat("%s((VertexDeclaration_c*)" QVL_PTR ");\n", name,
                         Address(c.As<Resource_c>(0)));
        break;
      case kOpBindVertexBuffer:
        // Printed as stream, buffer, offset, although the command stores stream, offset, buffer;
        // that is why operand 2 comes before operand 1.
        out.AppendFormat("%s(%u, (VertexBuffer_c*)" QVL_PTR ", %u);\n", name, c.U32(0),
                         Address(c.As<Resource_c>(2)), c.U32(1));
        break;
      case kOpBindIndexBuffer:
        out.AppendFormat("%s((IndexBuffer_c*)" QVL_PTR ");\n", name,
                         Address(c.As<Resource_c>(0)));
        break;
      case kOpBindVertexConstants:
      case kOpBindPixelConstants:
        // The second address is that of the block inside the list's buffer. The constants
        // themselves are not printed, and the address says nothing once the list is filled again.
        out.AppendFormat("%s((ConstantBufferLayout_c&)" QVL_PTR ", (void*)" QVL_PTR ", %u);\n",
                         name, Address(c.Layout(0)), Address(c.Block(2)), c.U32(1));
        break;
      case kOpSetCullMode:
        out.AppendFormat("%s(%s);\n", name, CullName(c.Int(0)));
        break;
      case kOpSetZCompareMode:
        out.AppendFormat("%s(%s);\n", name, CompareName(c.Int(0)));
        break;
      case kOpSetAlphaBlendModes:
        out.AppendFormat("%s(%s, %s, %s, %s);\n", name, BlendName(c.Int(0)), BlendName(c.Int(1)),
                         BlendName(c.Int(2)), BlendName(c.Int(3)));
        break;
      case kOpSetFillMode:
        out.AppendFormat("%s(%s);\n", name, FillName(c.Int(0)));
        break;
      case kOpSetColourMask:
        out.AppendFormat("%s(0x%08X);\n", name, c.U32(0));
        break;
      case kOpBindTexture:
        out.AppendFormat("%s(%u, (Texture_c*)" QVL_PTR ");\n", name, c.U32(0),
                         Address(c.As<Resource_c>(1)));
        break;
      case kOpSetTextureAddressingModes:
        out.AppendFormat("%s(%u, %s, %s, %s);\n", name, c.U32(0), AddressName(c.Int(1)),
                         AddressName(c.Int(2)), AddressName(c.Int(3)));
        break;
      case kOpSetTextureFilteringModes:
        out.AppendFormat("%s(%u, %s, %s, %s);\n", name, c.U32(0), FilterName(c.Int(1)),
                         FilterName(c.Int(2)), FilterName(c.Int(3)));
        break;
      case kOpSetTextureLodBias:
        out.AppendFormat("%s(%u, %u);\n", name, c.U32(0), c.U32(1));
        break;
      case kOpDrawPrimitives:
        out.AppendFormat("%s(%s, %u);\n", name, PrimitiveName(c.Int(0)), c.U32(1));
        break;
      case kOpDrawIndexedPrimitives:
        out.AppendFormat("%s(%s, %u, %u, %u, %u);\n", name, PrimitiveName(c.Int(0)), c.U32(1),
                         c.U32(2), c.U32(3), c.U32(4));
        break;
      case kOpPushMarker: {
        const char* text = static_cast<const char*>(c.Block(1));
        // The recorded byte count includes the zero padding, so strnlen finds the real length:
        // "Shadow" is stored in 8 bytes and printed as 6 characters. The count also bounds the
        // search if no zero is found.
        out.AppendFormat("%s(\"%.*s\");\n", name, static_cast<int>(strnlen(text, c.Int(0))),
                         text);
        break;
      }
      case kOpPopMarker:
        out.AppendFormat("%s();\n", name);
        break;
      case kOpCallback:
        // A function pointer is not a const void*, so it is cast straight to an integer instead of
        // going through Address.
        out.AppendFormat("((Callback_t*)" QVL_PTR ")->operator();\n",
                         reinterpret_cast<std::uintptr_t>(c.Callback(0)));
        break;
      default:
        // The blend operations and factor, the stencil mode, the copies and
        // 42 have no printed form.
        break;
    }
  }
  // Goes back to the start of the list, not to where the dump began.
  list.SetReadPosition(0);
}

#undef QVL_PTR

}  // namespace qvl
