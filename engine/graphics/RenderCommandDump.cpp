#include "engine/graphics/RenderCommandDump.h"

#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "engine/core/math/Colour.h"
#include "engine/graphics/RenderOpcodes.h"

namespace qvl {
namespace {

const char* Name(const char* const* names, int count, std::int32_t value) {
  return value >= 0 && value < count ? names[value] : "?";
}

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

const char* BoolName(std::int32_t value) {
  return value ? "true" : "false";
}

std::uintptr_t Address(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

#define QVL_PTR "0x%016" PRIXPTR

void dumpCommandList(RenderCommandList_c& list, String_c& out) {
  while (list.HasMore()) {
    const std::int32_t opcode = list.Read();
    if (opcode == kOpEndOfList) break;
    switch (opcode) {
      case kOpSetClearColour: {
        const float r = list.ReadFloat();
        const float g = list.ReadFloat();
        const float b = list.ReadFloat();
        const float a = list.ReadFloat();
        out.AppendFormat("SetClearColour(0x%08X);\n", Colour_c(r, g, b, a).ToABGR());
        break;
      }
      case kOpSetClearDepth:
        out.AppendFormat("SetClearDepth(%f);\n", static_cast<double>(list.ReadFloat()));
        break;
      case kOpSetClearStencil:
        out.AppendFormat("SetClearStencil(%u);\n", list.ReadU32());
        break;
      case kOpClear: {
        const std::uint32_t flags = list.ReadU32();
        char names[64] = "";
        const char* const flagNames[] = {"ClearColour", "ClearDepth", "ClearStencil"};
        for (int bit = 0; bit < 3; ++bit) {
          if (!(flags & (1u << bit))) continue;
          if (names[0]) std::strncat(names, " | ", sizeof(names) - std::strlen(names) - 1);
          std::strncat(names, flagNames[bit], sizeof(names) - std::strlen(names) - 1);
        }
        out.AppendFormat("Clear(%s);\n", names);
        break;
      }
      case kOpBeginScene:
        out.AppendFormat("BeginScene(%s);\n", BoolName(list.Read()));
        break;
      case kOpEndScene:
        out.AppendFormat("EndScene(%s);\n", BoolName(list.Read()));
        break;
      case kOpSetViewport: {
        const std::uint32_t left = list.ReadU32();
        const std::uint32_t right = list.ReadU32();
        const std::uint32_t top = list.ReadU32();
        const std::uint32_t bottom = list.ReadU32();
        const float minZ = list.ReadFloat();
        const float maxZ = list.ReadFloat();
        out.AppendFormat("SetViewport(%u, %u, %u, %u, %f, %f);\n", left, right, top, bottom,
                         static_cast<double>(minZ), static_cast<double>(maxZ));
        break;
      }
      case kOpSetScissor: {
        const std::int32_t a = list.Read();
        const std::int32_t b = list.Read();
        const std::int32_t c = list.Read();
        const std::int32_t d = list.Read();
        out.AppendFormat("SetScissor(%d, %d, %d, %d);\n", a, b, c, d);
        break;
      }
      case kOpBindRenderTarget: {
        const std::uint32_t slot = list.ReadU32();
        out.AppendFormat("BindRenderTarget(%u, (RenderTarget_c*)" QVL_PTR ");\n", slot,
                         Address(list.ReadReference()));
        break;
      }
      case kOpBindDepthStencil:
        out.AppendFormat("BindDepthStencil((DepthStencilSurface_c*)" QVL_PTR ");\n",
                         Address(list.ReadReference()));
        break;
      case kOpBindShaderProgram:
        out.AppendFormat("BindShaderProgram((ShaderProgram_c*)" QVL_PTR ");\n",
                         Address(list.ReadReference()));
        break;
      case kOpBindVertexDeclaration:
        out.AppendFormat("BindVertexDeclaration((VertexDeclaration_c*)" QVL_PTR ");\n",
                         Address(list.ReadReference()));
        break;
      case kOpBindVertexBuffer: {
        const std::uint32_t stream = list.ReadU32();
        const std::uint32_t offset = list.ReadU32();
        out.AppendFormat("BindVertexBuffer(%u, (VertexBuffer_c*)" QVL_PTR ", %u);\n", stream,
                         Address(list.ReadReference()), offset);
        break;
      }
      case kOpBindIndexBuffer:
        out.AppendFormat("BindIndexBuffer((IndexBuffer_c*)" QVL_PTR ");\n",
                         Address(list.ReadReference()));
        break;
      case kOpBindVertexConstants:
      case kOpBindPixelConstants: {
        const void* layout = list.ReadLayout();
        const std::int32_t bytes = list.Read();
        const void* data = list.ReadBlock(bytes);
        out.AppendFormat("%s((ConstantBufferLayout_c&)" QVL_PTR ", (void*)" QVL_PTR ", %u);\n",
                         opcode == kOpBindVertexConstants ? "BindVertexConstants"
                                                          : "BindPixelConstants",
                         Address(layout), Address(data), static_cast<std::uint32_t>(bytes));
        break;
      }
      case kOpSetCullMode:
        out.AppendFormat("SetCullMode(%s);\n", CullName(list.Read()));
        break;
      case kOpSetZEnable:
        out.AppendFormat("SetZEnable(%s);\n", BoolName(list.Read()));
        break;
      case kOpSetZWrites:
        out.AppendFormat("SetZWrites(%s);\n", BoolName(list.Read()));
        break;
      case kOpSetZCompareMode:
        out.AppendFormat("SetZCompareMode(%s);\n", CompareName(list.Read()));
        break;
      case kOpSetAlphaBlend:
        out.AppendFormat("SetAlphaBlend(%s);\n", BoolName(list.Read()));
        break;
      case kOpSetAlphaBlendModes: {
        const char* a = BlendName(list.Read());
        const char* b = BlendName(list.Read());
        const char* c = BlendName(list.Read());
        const char* d = BlendName(list.Read());
        out.AppendFormat("SetAlphaBlendModes(%s, %s, %s, %s);\n", a, b, c, d);
        break;
      }
      case kOpSetAlphaBlendOps:
        list.Read();
        list.Read();
        break;
      case kOpSetBlendFactor:
      case kOpSetStencilMode:
        list.Read();
        break;
      case kOpSetFillMode:
        out.AppendFormat("SetFillMode(%s);\n", FillName(list.Read()));
        break;
      case kOpSetColourMask:
        out.AppendFormat("SetColourMask(0x%08X);\n", list.ReadU32());
        break;
      case kOpSetScissorEnable:
        out.AppendFormat("SetScissorEnable(%s);\n", BoolName(list.Read()));
        break;
      case kOpBindTexture: {
        const std::uint32_t slot = list.ReadU32();
        out.AppendFormat("BindTexture(%u, (Texture_c*)" QVL_PTR ");\n", slot,
                         Address(list.ReadReference()));
        break;
      }
      case kOpSetTextureAddressingModes: {
        const std::uint32_t slot = list.ReadU32();
        const char* u = AddressName(list.Read());
        const char* v = AddressName(list.Read());
        const char* w = AddressName(list.Read());
        out.AppendFormat("SetTextureAddressingModes(%u, %s, %s, %s);\n", slot, u, v, w);
        break;
      }
      case kOpSetTextureFilteringModes: {
        const std::uint32_t slot = list.ReadU32();
        const char* f0 = FilterName(list.Read());
        const char* f1 = FilterName(list.Read());
        const char* f2 = FilterName(list.Read());
        out.AppendFormat("SetTextureFilteringModes(%u, %s, %s, %s);\n", slot, f0, f1, f2);
        break;
      }
      case kOpSetTextureLodBias: {
        const std::uint32_t slot = list.ReadU32();
        out.AppendFormat("SetTextureLodBias(%u, %u);\n", slot, list.ReadU32());
        break;
      }
      case kOpSetAnimationFrame:
        out.AppendFormat("SetAnimationFrame(%u);\n", list.ReadU32());
        break;
      case kOpDrawPrimitives: {
        const char* type = PrimitiveName(list.Read());
        out.AppendFormat("DrawPrimitives(%s, %u);\n", type, list.ReadU32());
        break;
      }
      case kOpDrawIndexedPrimitives: {
        const char* type = PrimitiveName(list.Read());
        const std::uint32_t minVertex = list.ReadU32();
        const std::uint32_t vertexCount = list.ReadU32();
        const std::uint32_t startIndex = list.ReadU32();
        const std::uint32_t indexCount = list.ReadU32();
        out.AppendFormat("DrawIndexedPrimitives(%s, %u, %u, %u, %u);\n", type, minVertex,
                         vertexCount, startIndex, indexCount);
        break;
      }
      case kOpPushMarker: {
        const std::int32_t bytes = list.Read();
        const char* text = static_cast<const char*>(list.ReadBlock(bytes));
        out.AppendFormat("PushMarker(\"%.*s\");\n", static_cast<int>(strnlen(text, bytes)), text);
        break;
      }
      case kOpPopMarker:
        out.Append("PopMarker();\n");
        break;
      case kOpCallback:
        out.AppendFormat("((Callback_t*)" QVL_PTR ")->operator();\n",
                         reinterpret_cast<std::uintptr_t>(list.ReadCallback()));
        break;
      case kOpCopyTexture:
      case kOpCopyRenderTargetToTexture:
        list.ReadReference();
        list.ReadReference();
        break;
      case kOpUnnamed42:
        list.Read();
        list.ReadReference();
        list.ReadReference();
        list.ReadReference();
        list.ReadFloat();
        list.ReadFloat();
        break;
      default:
        break;
    }
  }
  list.SetReadPosition(0);
}

#undef QVL_PTR

}  // namespace qvl
