// The values of the graphics device API: object handles, render and sampler
// states and their values, primitive types and call results. The values are
// this API's own; the back ends translate them.
#pragma once

#include <cstdint>

namespace gfx {

// A device object (texture, surface, buffer, declaration, shader); 0 is none.
using Handle = std::uint32_t;

enum class RenderState : std::uint8_t {
  CullMode,
  ZEnable,
  ZWriteEnable,
  ZFunc,
  AlphaBlendEnable,
  SeparateAlphaBlendEnable,
  SrcBlend,
  DestBlend,
  SrcBlendAlpha,
  DestBlendAlpha,
  BlendOp,
  BlendOpAlpha,
  BlendFactor,
  FillMode,
  ColourWriteEnable,
  ScissorTestEnable,
  StencilEnable,
  TwoSidedStencilMode,
  StencilFail,
  StencilZFail,
  StencilPass,
  StencilFunc,
  StencilRef,
  StencilMask,
  StencilWriteMask,
  CcwStencilFail,
  CcwStencilZFail,
  CcwStencilPass,
  CcwStencilFunc,
  AntialiasedLineEnable,
  MultisampleAntialias,
  Count
};

enum class SamplerState : std::uint8_t { AddressU, AddressV, AddressW, MagFilter, MinFilter,
                                         MipFilter, Count };

enum Cull : std::uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };

enum Compare : std::uint32_t {
  CompareNever = 1,
  CompareLess = 2,
  CompareEqual = 3,
  CompareLessEqual = 4,
  CompareGreater = 5,
  CompareNotEqual = 6,
  CompareGreaterEqual = 7,
  CompareAlways = 8,
};

enum Blend : std::uint32_t {
  BlendZero = 1,
  BlendOne = 2,
  BlendSrcColour = 3,
  BlendInvSrcColour = 4,
  BlendSrcAlpha = 5,
  BlendInvSrcAlpha = 6,
  BlendDestAlpha = 7,
  BlendInvDestAlpha = 8,
  BlendDestColour = 9,
  BlendInvDestColour = 10,
  BlendSrcAlphaSaturate = 11,
  BlendFactor = 14,
  BlendInvFactor = 15,
};

enum BlendOperation : std::uint32_t {
  BlendOpAdd = 1,
  BlendOpSubtract = 2,
  BlendOpRevSubtract = 3,
  BlendOpMin = 4,
  BlendOpMax = 5,
};

enum Fill : std::uint32_t { FillPoint = 1, FillWireframe = 2, FillSolid = 3 };

enum StencilOperation : std::uint32_t {
  StencilKeep = 1,
  StencilZero = 2,
  StencilReplace = 3,
  StencilIncrSat = 4,
  StencilDecrSat = 5,
  StencilInvert = 6,
  StencilIncr = 7,
  StencilDecr = 8,
};

enum TextureAddress : std::uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };

enum TextureFilter : std::uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };

enum Primitive : std::uint32_t {
  PrimitivePointList = 1,
  PrimitiveLineList = 2,
  PrimitiveLineStrip = 3,
  PrimitiveTriangleList = 4,
  PrimitiveTriangleStrip = 5,
  PrimitiveTriangleFan = 6,
};

// Clear flags.
enum : std::uint32_t { ClearTarget = 1, ClearZBuffer = 2, ClearStencil = 4 };

// Buffer lock flags. A dynamic buffer locked with Discard gets fresh memory
// (what was in it is gone); NoOverwrite promises not to touch bytes the
// device may still read.
enum : std::uint32_t { LockDiscard = 1, LockNoOverwrite = 2, LockReadOnly = 4 };

enum DeclarationType : std::uint8_t {
  DeclFloat1,
  DeclFloat2,
  DeclFloat3,
  DeclFloat4,
  DeclColour,  // four normalised unsigned bytes
  DeclUByte4,
  DeclShort2,
  DeclShort4,
  DeclFloat16x2,
  DeclFloat16x4,
  DeclUnused,
};

enum DeclarationUsage : std::uint8_t {
  DeclUsagePosition,
  DeclUsageBlendWeight,
  DeclUsageBlendIndices,
  DeclUsageNormal,
  DeclUsageTexCoord,
  DeclUsageTangent,
  DeclUsageColour,
  DeclUsageSample,
};

// One element of a vertex declaration; a list ends with stream 0xFF.
struct VertexElement_s {
  std::uint16_t stream;
  std::uint16_t offset;
  std::uint8_t type;
  std::uint8_t method;
  std::uint8_t usage;
  std::uint8_t usageIndex;
};

enum class PresentResult : std::uint8_t { Ok, DeviceLost, DriverInternalError };

// Texture and surface formats. The block-compressed ones store 4 x 4 pixel
// blocks; Intz is a depth format that shaders can sample.
enum Format : std::uint8_t {
  FormatUnknown,
  FormatDxt1,
  FormatDxt2,
  FormatDxt3,
  FormatDxt4,
  FormatDxt5,
  FormatA8,
  FormatL8,
  FormatP8,
  FormatL16,
  FormatA8L8,
  FormatR8G8B8,
  FormatA8R8G8B8,
  FormatA8B8G8R8,
  FormatX8R8G8B8,
  FormatX8B8G8R8,
  FormatR16F,
  FormatG16R16F,
  FormatA16B16G16R16F,
  FormatR32F,
  FormatG32R32F,
  FormatA32B32G32R32F,
  FormatD16,
  FormatD24S8,
  FormatIntz,
  FormatCount
};

// Bits per pixel of a format (0 for none).
int FormatBits(Format format);
bool IsBlockCompressed(Format format);
// The bytes of one row of a level of the given width (a row of 4 x 4 blocks
// for the block-compressed formats), and the number of such rows in a level
// of the given height.
int FormatPitch(Format format, int width);
int FormatRows(Format format, int height);
// The levels of a full mip chain down to 1 x 1.
int FullMipChain(int width, int height);

// Where a texture's memory lives: managed textures survive a device reset,
// default-pool ones are lost with the device, system-memory ones are only
// written and read by the CPU.
enum class Pool : std::uint8_t { Managed, Default, SystemMemory };

// Texture usage flags.
enum : std::uint32_t { UsageDynamic = 1, UsageRenderTarget = 2, UsageDepthStencil = 4 };

// The bytes of one locked texture level.
struct LockedRect_s {
  void* data;
  int pitch;
};

}  // namespace gfx
