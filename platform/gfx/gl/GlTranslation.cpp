/*
 * Plain lookups from the device's numeric states to OpenGL values, with no state of their own. The
 * render-state functions fall back to a usable default for an unknown value, while those for
 * primitives, vertex formats and attribute locations report failure, which the caller has to
 * check.
 */
#include "platform/gfx/gl/GlTranslation.h"

namespace gfx {

// An unknown comparison lets everything pass.
GLenum GlCompare(std::uint32_t compare) {
  switch (compare) {
    case CompareNever: return GL_NEVER;
    case CompareLess: return GL_LESS;
    case CompareEqual: return GL_EQUAL;
    case CompareLessEqual: return GL_LEQUAL;
    case CompareGreater: return GL_GREATER;
    case CompareNotEqual: return GL_NOTEQUAL;
    case CompareGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum GlBlendFactor(std::uint32_t blend) {
  switch (blend) {
    case BlendZero: return GL_ZERO;
    case BlendSrcColour: return GL_SRC_COLOR;
    case BlendInvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha: return GL_SRC_ALPHA;
    case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha: return GL_DST_ALPHA;
    case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColour: return GL_DST_COLOR;
    case BlendInvDestColour: return GL_ONE_MINUS_DST_COLOR;
    case BlendSrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    // The constant factors use the colour set with glBlendColor, not a value from the shader.
    case BlendFactor: return GL_CONSTANT_COLOR;
    case BlendInvFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}

GLenum GlBlendOperation(std::uint32_t operation) {
  switch (operation) {
    case BlendOpSubtract: return GL_FUNC_SUBTRACT;
    case BlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOpMin: return GL_MIN;
    case BlendOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The saturating forms stop at the ends of the range and the others wrap: in an 8-bit stencil,
// adding one to 255 gives 255 with GL_INCR and 0 with GL_INCR_WRAP.
GLenum GlStencilOperation(std::uint32_t operation) {
  switch (operation) {
    case StencilZero: return GL_ZERO;
    case StencilReplace: return GL_REPLACE;
    case StencilIncrSat: return GL_INCR;
    case StencilDecrSat: return GL_DECR;
    case StencilInvert: return GL_INVERT;
    case StencilIncr: return GL_INCR_WRAP;
    case StencilDecr: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum GlPolygonMode(std::uint32_t fill) {
  switch (fill) {
    case FillPoint: return GL_POINT;
    case FillWireframe: return GL_LINE;
    default: return GL_FILL;
  }
}

// The device counts primitives and OpenGL counts vertices. Four triangles need 12 vertices as a
// list but 6 as a strip or fan, where each triangle after the first adds one. GL_NONE and
// GL_POINTS are both 0, so a vertexCount of 0, not the returned value, tells that there is nothing
// to draw.
GLenum GlPrimitive(std::uint32_t primitive, int primitiveCount, int& vertexCount) {
  vertexCount = 0;
  if (primitiveCount <= 0) return GL_NONE;
  switch (primitive) {
    case PrimitivePointList:
      vertexCount = primitiveCount;
      return GL_POINTS;
    case PrimitiveLineList:
      vertexCount = primitiveCount * 2;
      return GL_LINES;
    case PrimitiveLineStrip:
      vertexCount = primitiveCount + 1;
      return GL_LINE_STRIP;
    case PrimitiveTriangleList:
      vertexCount = primitiveCount * 3;
      return GL_TRIANGLES;
    case PrimitiveTriangleStrip:
      vertexCount = primitiveCount + 2;
      return GL_TRIANGLE_STRIP;
    case PrimitiveTriangleFan:
      vertexCount = primitiveCount + 2;
      return GL_TRIANGLE_FAN;
    default:
      return GL_NONE;
  }
}

// The last value says whether integers are scaled: a byte of 255 arrives as 1.0 in a colour but as
// 255.0 in UByte4. An unknown type leaves the format unchanged.
bool GlVertexFormat(std::uint8_t type, GlVertexFormat_s& format) {
  switch (type) {
    case DeclFloat1: format = {1, GL_FLOAT, GL_FALSE}; return true;
    case DeclFloat2: format = {2, GL_FLOAT, GL_FALSE}; return true;
    case DeclFloat3: format = {3, GL_FLOAT, GL_FALSE}; return true;
    case DeclFloat4: format = {4, GL_FLOAT, GL_FALSE}; return true;
    // Packed colour is stored as the bytes B, G, R, A.
    case DeclColour: format = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case DeclUByte4: format = {4, GL_UNSIGNED_BYTE, GL_FALSE}; return true;
    case DeclShort2: format = {2, GL_SHORT, GL_FALSE}; return true;
    case DeclShort4: format = {4, GL_SHORT, GL_FALSE}; return true;
    case DeclFloat16x2: format = {2, GL_HALF_FLOAT, GL_FALSE}; return true;
    case DeclFloat16x4: format = {4, GL_HALF_FLOAT, GL_FALSE}; return true;
    default: return false;
  }
}

// Gives each usage a fixed place among locations 0 to 15, so vertex shaders must declare their
// inputs at the same numbers. Colours take 4 and 5 and texture coordinates 8 to 15, so texture
// coordinate 3 is at 11. An index beyond its range gives -1 rather than running into the next
// usage's location.
int GlAttributeLocation(std::uint8_t usage, std::uint8_t usageIndex) {
  switch (usage) {
    case DeclUsagePosition: return usageIndex == 0 ? 0 : -1;
    case DeclUsageBlendWeight: return usageIndex == 0 ? 1 : -1;
    case DeclUsageBlendIndices: return usageIndex == 0 ? 2 : -1;
    case DeclUsageNormal: return usageIndex == 0 ? 3 : -1;
    case DeclUsageColour: return usageIndex < 2 ? 4 + usageIndex : -1;
    case DeclUsageTangent: return usageIndex == 0 ? 6 : -1;
    case DeclUsageSample: return usageIndex == 0 ? 7 : -1;
    case DeclUsageTexCoord: return usageIndex < 8 ? 8 + usageIndex : -1;
    default: return -1;
  }
}

}  // namespace gfx
