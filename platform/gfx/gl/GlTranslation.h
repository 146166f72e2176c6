// The device API's values as OpenGL enumerations: comparisons, blend factors
// and operations, stencil operations, primitives, fill modes, and the vertex
// formats and attribute locations of declaration elements.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/DeviceTypes.h"

namespace gfx {

GLenum GlCompare(std::uint32_t compare);
GLenum GlBlendFactor(std::uint32_t blend);
GLenum GlBlendOperation(std::uint32_t operation);
GLenum GlStencilOperation(std::uint32_t operation);
GLenum GlPolygonMode(std::uint32_t fill);
// The GL primitive and the number of vertices (or indices) that many
// primitives of the type take; GL_NONE for an unknown type.
GLenum GlPrimitive(std::uint32_t primitive, int primitiveCount, int& vertexCount);

// How an element's values reach the shader.
struct GlVertexFormat_s {
  GLint size;  // components, or GL_BGRA for packed colour
  GLenum type;
  GLboolean normalised;
};
// False for an element type that feeds no attribute.
bool GlVertexFormat(std::uint8_t type, GlVertexFormat_s& format);

// The attribute location shaders declare for an element: position 0, blend
// weight 1, blend indices 2, normal 3, colour 4 + index (two), tangent 6,
// sample 7, texture coordinate 8 + index (eight); -1 for any other.
int GlAttributeLocation(std::uint8_t usage, std::uint8_t usageIndex);

}  // namespace gfx
