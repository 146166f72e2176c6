// The opcodes of the render command words and the values of the state
// vocabularies the recorder takes. A command is its opcode word followed by
// its operand words; floats are stored bit for bit.
#pragma once

#include <cstdint>

namespace qvl {

enum RenderOpcode_e : std::int32_t {
  kOpSetClearColour = 0,        // r, g, b, a
  kOpSetClearDepth = 1,         // depth
  kOpSetClearStencil = 2,       // stencil
  kOpClear = 3,                 // flags
  kOpBeginScene = 4,            // newFrame
  kOpEndScene = 5,              // present
  kOpSetViewport = 6,           // left, right, top, bottom, minZ, maxZ
  kOpSetScissor = 7,            // left, right, top, bottom
  kOpBindRenderTarget = 8,      // slot, target reference (may be null)
  kOpBindDepthStencil = 9,      // surface reference (may be null)
  kOpBindShaderProgram = 10,    // program reference
  kOpBindVertexDeclaration = 11,// declaration reference
  kOpBindVertexBuffer = 12,     // stream, offset, buffer reference
  kOpBindIndexBuffer = 13,      // buffer reference
  kOpBindVertexConstants = 14,  // layout index, byte count, aligned block
  kOpBindPixelConstants = 15,   // as 14
  kOpUnused16 = 16,             // not produced; read as no operands
  kOpUnused17 = 17,
  kOpSetCullMode = 18,
  kOpSetZEnable = 19,
  kOpSetZWrites = 20,
  kOpSetZCompareMode = 21,
  kOpSetAlphaBlend = 22,
  kOpSetAlphaBlendModes = 23,   // source, destination, sourceAlpha, destinationAlpha
  kOpSetAlphaBlendOps = 24,     // colour operation, alpha operation
  kOpSetBlendFactor = 25,       // 0xAARRGGBB
  kOpSetFillMode = 26,
  kOpSetColourMask = 27,
  kOpSetStencilMode = 28,
  kOpSetScissorEnable = 29,
  kOpBindTexture = 30,          // slot, texture reference (may be null)
  kOpSetTextureAddressingModes = 31,  // slot, u, v, w
  kOpSetTextureFilteringModes = 32,   // slot, filter0, filter1, filter2
  kOpSetTextureLodBias = 33,    // slot, bias
  kOpSetAnimationFrame = 34,    // frame as an unsigned integer
  kOpDrawPrimitives = 35,       // primitive type, vertex count
  kOpDrawIndexedPrimitives = 36,// type, min vertex, vertex count, start index, index count
  kOpPushMarker = 37,           // byte count, aligned block with the text
  kOpPopMarker = 38,
  kOpCallback = 39,             // callback index
  kOpCopyTexture = 40,          // destination, source references
  kOpCopyRenderTargetToTexture = 41,  // texture, target references
  kOpUnnamed42 = 42,            // value, three references, two floats
  kOpEndOfList = 43,
};

enum PrimitiveType_e : std::int32_t {
  kPrimTypePointList = 0,
  kPrimTypeLineList = 1,
  kPrimTypeLineStrip = 2,
  kPrimTypeTriangleList = 3,
  kPrimTypeTriangleStrip = 4,
  kPrimTypeTriangleFan = 5,
};

enum CullMode_e : std::int32_t { kCullModeNone = 0, kCullModeCW = 1, kCullModeCCW = 2 };

enum CompareMode_e : std::int32_t {
  kCompareModeNever = 0,
  kCompareModeLess = 1,
  kCompareModeEqual = 2,
  kCompareModeLessEqual = 3,
  kCompareModeGreater = 4,
  kCompareModeNotEqual = 5,
  kCompareModeGreaterEqual = 6,
  kCompareModeAlways = 7,
};

enum BlendMode_e : std::int32_t {
  kBlendModeZero = 0,
  kBlendModeOne = 1,
  kBlendModeSrcColor = 2,
  kBlendModeInvSrcColor = 3,
  kBlendModeSrcAlpha = 4,
  kBlendModeInvSrcAlpha = 5,
  kBlendModeSrcAlphaSaturate = 6,
  kBlendModeDestColor = 7,
  kBlendModeInvDestColor = 8,
  kBlendModeDestAlpha = 9,
  kBlendModeInvDestAlpha = 10,
  kBlendModeBlendFactor = 11,
  kBlendModeInvBlendFactor = 12,
};

enum BlendOp_e : std::int32_t {
  kBlendOpAdd = 0,
  kBlendOpSubtract = 1,
  kBlendOpReverseSubtract = 2,
  kBlendOpMinimum = 3,
  kBlendOpMaximum = 4,
};

enum FillMode_e : std::int32_t { kFillModePoint = 0, kFillModeWireframe = 1, kFillModeSolid = 2 };

enum TextureAddress_e : std::int32_t {
  kAddressWrap = 0,
  kAddressClamp = 1,
  kAddressClampToEdge = 2,
};

enum TextureFilter_e : std::int32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2 };

enum ClearFlags_e : std::uint32_t {
  kClearColour = 1u << 0,
  kClearDepth = 1u << 1,
  kClearStencil = 1u << 2,
};

enum StencilMode_e : std::int32_t {
  kStencilOff = 0,
  kStencilShadowVolume = 2,
  kStencilShadowApply = 4,
};

}  // namespace qvl
